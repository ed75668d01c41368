#pragma once
#include "engine/math/Vec2.h"
#include "engine/render/Affine2D.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Transform;

// A bone of a skeleton instance: its local pose (set by animations and by code) and the
// world placement computed from it, in the skeleton's own space (the space of the object
// that carries the skeleton; flips included).
class Bone {
  public:
    Bone(const BoneData& data, Bone* parent) : _data(&data), _parent(parent) { SetToSetupPose(); }

    const BoneData& data() const { return *_data; }
    const std::string& name() const { return _data->name; }
    Bone* parent() const { return _parent; }

    // Local pose; read by the next UpdateWorldTransform.
    float x = 0.f, y = 0.f;
    float rotation = 0.f;  // degrees, counter-clockwise
    float scaleX = 1.f, scaleY = 1.f;

    void SetToSetupPose();

    // Skeleton space, as of the last Skeleton::UpdateWorldTransform.
    const Affine2D& worldMatrix() const { return _world; }
    Vec2 worldPosition() const { return {_world.tx, _world.ty}; }
    float worldRotation() const;  // direction of the bone's x axis, degrees
    Vec2 worldScale() const;      // lengths of the bone's axes

    // Scene world space through `node` (the skeleton's object, or any node placed like it).
    // `unitScale` maps skeleton units to the node's units (pixels per unit for UI pictures).
    Vec2 GetWorldPosition(const Transform& node, float unitScale = 1.f) const;
    float GetWorldRotation(const Transform& node) const;
    Vec2 GetWorldScale(const Transform& node) const;

  private:
    friend class Skeleton;
    void UpdateWorldTransform(const Affine2D& parentWorld);

    const BoneData* _data;
    Bone* _parent;
    Affine2D _world;
};

}  // namespace engine

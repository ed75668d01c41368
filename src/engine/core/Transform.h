#pragma once
#include <vector>

#include "engine/math/RotationCache.h"
#include "engine/math/Vec2.h"

namespace engine {

class GameObject;

// Position, rotation (degrees, counter-clockwise) and scale of a scene object relative to its
// parent, plus the world-space view composed through the parent chain.
class Transform {
  public:
    explicit Transform(GameObject* owner) : _gameObject(owner) {}

    GameObject* gameObject() const { return _gameObject; }
    Transform* parent() const { return _parent; }
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const { return _children[static_cast<size_t>(i)]; }
    Transform* Find(const char* childName) const;
    // Room for `count` children, for objects that take parts on and off every frame.
    void ReserveChildren(int count) {
        if (count > 0) _children.reserve(static_cast<size_t>(count));
    }
    // Reparents; keeps the world position, rotation and scale when `worldPositionStays`.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;

    Vec2 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vec2 p) { _localPosition = p; }
    float localRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) { _localRotation = degrees; }
    Vec2 localScale() const { return _localScale; }
    void SetLocalScale(Vec2 s) { _localScale = s; }
    void SetLocalScale(float s) { _localScale = {s, s}; }
    // Optional depth; kept for layouts that place things in front of each other.
    float localZ() const { return _localZ; }
    void SetLocalZ(float z) { _localZ = z; }

    Vec2 position() const;
    void SetPosition(Vec2 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const;

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 local) const { return _worldTurn.Rotate(local, rotation()); }
    Vec2 up() const { return _worldTurn.Rotate(Vec2{0.f, 1.f}, rotation()); }
    Vec2 right() const { return _worldTurn.Rotate(Vec2{1.f, 0.f}, rotation()); }
    void Translate(Vec2 worldDelta) { SetPosition(position() + worldDelta); }

  private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec2 _localPosition{};
    float _localRotation = 0.f;
    Vec2 _localScale{1.f, 1.f};
    float _localZ = 0.f;
    // Trigonometry of the local rotation, its inverse and the world rotation, kept between
    // calls: most transforms keep their angles for many frames.
    RotationCache _localTurn;
    RotationCache _inverseTurn;
    RotationCache _worldTurn;
};

}  // namespace engine

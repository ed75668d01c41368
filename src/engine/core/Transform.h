#pragma once
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

class GameObject;

// Position, rotation (degrees, counter-clockwise) and scale of a scene object relative to its
// parent, plus the world-space view composed through the parent chain.
class Transform {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    Transform* Find(const char* childName) const;
    // Reparents; keeps the world position, rotation and scale when `worldPositionStays`.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;

    Vec2 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec2 localScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) { localScale_ = s; }
    void SetLocalScale(float s) { localScale_ = {s, s}; }
    // Optional depth; kept for layouts that place things in front of each other.
    float localZ() const { return localZ_; }
    void SetLocalZ(float z) { localZ_ = z; }

    Vec2 position() const;
    void SetPosition(Vec2 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const;

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 local) const { return local.Rotated(rotation()); }
    Vec2 up() const { return Vec2{0.f, 1.f}.Rotated(rotation()); }
    Vec2 right() const { return Vec2{1.f, 0.f}.Rotated(rotation()); }
    void Translate(Vec2 worldDelta) { SetPosition(position() + worldDelta); }

  private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec2 localPosition_{};
    float localRotation_ = 0.f;
    Vec2 localScale_{1.f, 1.f};
    float localZ_ = 0.f;
};

}  // namespace engine

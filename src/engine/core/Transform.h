#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/FloatBits.h"
#include "engine/math/RotationCache.h"
#include "engine/math/Vec2.h"

namespace engine {

class GameObject;

// World position and rotation (degrees) composed from the transform up through its parents, as
// the physics layer reads them (Transform::worldPose).
struct Pose2D {
    Vec2 position;
    float rotation = 0.f;
    bool operator==(const Pose2D&) const = default;
};

// Position, rotation (degrees, counter-clockwise) and scale of a scene object relative to its
// parent, plus the world-space view composed through the parent chain. The world values are
// kept until this transform or one above it changes: most objects stand still for many frames,
// and the kept values are the very ones composing them again would give.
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
    void SetLocalPosition(Vec2 p) {
        if (SameBits(p.x, _localPosition.x) && SameBits(p.y, _localPosition.y)) return;
        _localPosition = p;
        MarkStale();
    }
    float localRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) {
        if (SameBits(degrees, _localRotation)) return;
        _localRotation = degrees;
        MarkStale();
    }
    Vec2 localScale() const { return _localScale; }
    void SetLocalScale(Vec2 s) {
        if (SameBits(s.x, _localScale.x) && SameBits(s.y, _localScale.y)) return;
        _localScale = s;
        MarkStale();
    }
    void SetLocalScale(float s) { SetLocalScale(Vec2{s, s}); }
    // Optional depth; kept for layouts that place things in front of each other.
    float localZ() const { return _localZ; }
    void SetLocalZ(float z) { _localZ = z; }

    Vec2 position() const {
        if (_stale & kStalePosition) RefreshPosition();
        return _position;
    }
    void SetPosition(Vec2 world);
    float rotation() const {
        if (_stale & kStaleRotation) RefreshRotation();
        return _rotation;
    }
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const {
        if (_stale & kStaleScale) RefreshScale();
        return _lossyScale;
    }
    // World position and rotation composed leaf to root (the physics layer's reading; its
    // rounding differs from position() and rotation() under rotated or scaled parents).
    Pose2D worldPose() const {
        if (_stale & kStalePose) RefreshPose();
        return _pose;
    }
    // Counts the times the world values went stale: unchanged, nothing here or above moved,
    // turned or rescaled since it was read.
    uint32_t changeCount() const { return _changes; }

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

    static constexpr uint8_t kStalePosition = 1, kStaleRotation = 2, kStaleScale = 4,
                             kStalePose = 8, kStaleAll = 15;
    // Marks this transform and everything under it. A transform whose values are all stale has
    // only such transforms under it (every refresh first refreshes its parent's rotation), so
    // the walk stops there.
    void MarkStale() {
        if (_stale == kStaleAll) return;
        MarkSubtreeStale();
    }
    void MarkSubtreeStale();
    void RefreshPosition() const;
    void RefreshRotation() const;
    void RefreshScale() const;
    void RefreshPose() const;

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
    // The world values as last composed, and which of them are out of date.
    mutable Vec2 _position{};
    mutable float _rotation = 0.f;
    mutable Vec2 _lossyScale{1.f, 1.f};
    mutable Pose2D _pose;
    mutable uint8_t _stale = kStaleAll;
    uint32_t _changes = 0;
};

}  // namespace engine

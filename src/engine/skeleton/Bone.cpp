#include "engine/skeleton/Bone.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void Bone::SetToSetupPose() {
    const BonePose& s = data_->setup;
    x = s.x;
    y = s.y;
    rotation = s.rotation;
    scaleX = s.scaleX;
    scaleY = s.scaleY;
}

void Bone::UpdateWorldTransform(const Affine2D& parentWorld) {
    world_ = parentWorld * Affine2D::TRS({x, y}, rotation, {scaleX, scaleY});
}

float Bone::worldRotation() const { return std::atan2(world_.b, world_.a) * 57.29577951308232f; }

Vec2 Bone::worldScale() const {
    return {std::sqrt(world_.a * world_.a + world_.b * world_.b),
            std::sqrt(world_.c * world_.c + world_.d * world_.d)};
}

Vec2 Bone::GetWorldPosition(const Transform& node, float unitScale) const {
    return node.TransformPoint(worldPosition() * unitScale);
}

float Bone::GetWorldRotation(const Transform& node) const {
    return node.rotation() + worldRotation();
}

Vec2 Bone::GetWorldScale(const Transform& node) const {
    const Vec2 n = node.lossyScale(), s = worldScale();
    return {n.x * s.x, n.y * s.y};
}

}  // namespace engine

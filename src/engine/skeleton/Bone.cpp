#include "engine/skeleton/Bone.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Trig.h"

namespace engine {

void Bone::SetToSetupPose() {
    const BonePose& s = _data->setup;
    x = s.x;
    y = s.y;
    rotation = s.rotation;
    scaleX = s.scaleX;
    scaleY = s.scaleY;
}

void Bone::UpdateWorldTransform(const Affine2D& parentWorld) {
    _world = parentWorld * Affine2D::TRS({x, y}, rotation, {scaleX, scaleY});
}

float Bone::worldRotation() const {
    return engine::Trig::Atan2(_world.b, _world.a) * 57.29577951308232f;
}

Vec2 Bone::worldScale() const {
    return {std::sqrt(_world.a * _world.a + _world.b * _world.b),
            std::sqrt(_world.c * _world.c + _world.d * _world.d)};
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

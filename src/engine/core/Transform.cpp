#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::Find(const char* childName) const {
    for (Transform* c : _children)
        if (c->_gameObject->name == childName) return c;
    return nullptr;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& sib = _parent->_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(this))) {
        if (parent == _parent) return;
        return;  // refusing a cycle
    }
    const Vec2 wp = position();
    const float wr = rotation();
    const Vec2 ws = lossyScale();
    DetachFromParent();
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const Vec2 ps = _parent ? _parent->lossyScale() : Vec2{1.f, 1.f};
        _localScale = {ps.x != 0.f ? ws.x / ps.x : ws.x, ps.y != 0.f ? ws.y / ps.y : ws.y};
    }
    _gameObject->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    const auto& sib = _parent->_children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& sib = _parent->_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Vec2 Transform::TransformPoint(Vec2 local) const {
    Vec2 p{local.x * _localScale.x, local.y * _localScale.y};
    p = _localTurn.Rotate(p, _localRotation) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    Vec2 p = _parent ? _parent->InverseTransformPoint(world) : world;
    p = _inverseTurn.Rotate(p - _localPosition, -_localRotation);
    return {_localScale.x != 0.f ? p.x / _localScale.x : 0.f,
            _localScale.y != 0.f ? p.y / _localScale.y : 0.f};
}

Vec2 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec2 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    return _parent ? _parent->rotation() + _localRotation : _localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    _localRotation = _parent ? worldDegrees - _parent->rotation() : worldDegrees;
}

Vec2 Transform::lossyScale() const {
    if (!_parent) return _localScale;
    const Vec2 ps = _parent->lossyScale();
    return {ps.x * _localScale.x, ps.y * _localScale.y};
}

}  // namespace engine

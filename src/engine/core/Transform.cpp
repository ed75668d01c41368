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
    MarkStale();
}

void Transform::MarkSubtreeStale() {
    _stale = kStaleAll;
    ++_changes;
    for (Transform* c : _children)
        if (c->_stale != kStaleAll) c->MarkSubtreeStale();
}

void Transform::RefreshPosition() const {
    if (_parent) {
        _parent->rotation();  // keeps the parents from being wholly stale: see MarkStale
        _position = _parent->TransformPoint(_localPosition);
    } else {
        _position = _localPosition;
    }
    _stale = static_cast<uint8_t>(_stale & ~kStalePosition);
}

void Transform::RefreshRotation() const {
    _rotation = _parent ? _parent->rotation() + _localRotation : _localRotation;
    _stale = static_cast<uint8_t>(_stale & ~kStaleRotation);
}

void Transform::RefreshScale() const {
    if (_parent) {
        _parent->rotation();
        const Vec2 ps = _parent->lossyScale();
        _lossyScale = {ps.x * _localScale.x, ps.y * _localScale.y};
    } else {
        _lossyScale = _localScale;
    }
    _stale = static_cast<uint8_t>(_stale & ~kStaleScale);
}

void Transform::RefreshPose() const {
    if (_parent) _parent->rotation();
    Vec2 p = _localPosition;
    float r = _localRotation;
    for (const Transform* a = _parent; a; a = a->_parent) {
        const Vec2 s = a->_localScale;
        p = {p.x * s.x, p.y * s.y};
        const float ar = a->_localRotation;
        if (ar != 0.f) p = p.Rotated(ar);  // skip the trigonometry for unrotated parents
        p += a->_localPosition;
        r += ar;
    }
    _pose = {p, r};
    _stale = static_cast<uint8_t>(_stale & ~kStalePose);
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
    MarkStale();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const Vec2 ps = _parent ? _parent->lossyScale() : Vec2{1.f, 1.f};
        SetLocalScale({ps.x != 0.f ? ws.x / ps.x : ws.x, ps.y != 0.f ? ws.y / ps.y : ws.y});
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
    // Dividing by 1 gives the dividend exactly: skip it for the usual unscaled parent.
    if (_localScale.x == 1.f && _localScale.y == 1.f) return p;
    return {_localScale.x != 0.f ? p.x / _localScale.x : 0.f,
            _localScale.y != 0.f ? p.y / _localScale.y : 0.f};
}

void Transform::SetPosition(Vec2 world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(float worldDegrees) {
    SetLocalRotation(_parent ? worldDegrees - _parent->rotation() : worldDegrees);
}

}  // namespace engine

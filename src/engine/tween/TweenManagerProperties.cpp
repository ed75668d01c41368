// TweenManager: reading and writing the animated property, punches and shakes.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Trig.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManagerInternals.h"

namespace engine {

using namespace tween_detail;

TweenValue TweenManager::Read(uint32_t i) {
    TweenSlot& s = S(i);
    Transform* t = s.transform;
    switch (s.kind) {
        case TweenKind::Position:
            return ToTweenValue(t->position());
        case TweenKind::LocalPosition:
        case TweenKind::PunchPosition:
        case TweenKind::ShakePosition:
            return ToTweenValue(t->localPosition());
        case TweenKind::PositionX:
            return ToTweenValue(t->position().x);
        case TweenKind::PositionY:
            return ToTweenValue(t->position().y);
        case TweenKind::LocalPositionX:
            return ToTweenValue(t->localPosition().x);
        case TweenKind::LocalPositionY:
            return ToTweenValue(t->localPosition().y);
        case TweenKind::Rotation:
            return ToTweenValue(t->rotation());
        case TweenKind::LocalRotation:
        case TweenKind::PunchRotation:
        case TweenKind::ShakeRotation:
            return ToTweenValue(t->localRotation());
        case TweenKind::LocalScale:
        case TweenKind::PunchScale:
        case TweenKind::ShakeScale:
            return ToTweenValue(t->localScale());
        case TweenKind::LocalScaleX:
            return ToTweenValue(t->localScale().x);
        case TweenKind::LocalScaleY:
            return ToTweenValue(t->localScale().y);
        case TweenKind::Custom: {
            TweenSlotCallbacks& c = C(i);
            return c.getter ? c.getter() : s.start;
        }
        case TweenKind::None:
        case TweenKind::Sequence:
        case TweenKind::Callback:
            break;
    }
    return {};
}

void TweenManager::Write(uint32_t i, const TweenValue& v) {
    TweenSlot& s = S(i);
    Transform* t = s.transform;
    switch (s.kind) {
        case TweenKind::Position:
            t->SetPosition({v.x, v.y});
            break;
        case TweenKind::LocalPosition:
        case TweenKind::PunchPosition:
        case TweenKind::ShakePosition:
            t->SetLocalPosition({v.x, v.y});
            break;
        case TweenKind::PositionX: {
            Vec2 p = t->position();
            p.x = v.x;
            t->SetPosition(p);
            break;
        }
        case TweenKind::PositionY: {
            Vec2 p = t->position();
            p.y = v.x;
            t->SetPosition(p);
            break;
        }
        case TweenKind::LocalPositionX:
            t->SetLocalPosition({v.x, t->localPosition().y});
            break;
        case TweenKind::LocalPositionY:
            t->SetLocalPosition({t->localPosition().x, v.x});
            break;
        case TweenKind::Rotation:
            t->SetRotation(v.x);
            break;
        case TweenKind::LocalRotation:
        case TweenKind::PunchRotation:
        case TweenKind::ShakeRotation:
            t->SetLocalRotation(v.x);
            break;
        case TweenKind::LocalScale:
        case TweenKind::PunchScale:
        case TweenKind::ShakeScale:
            t->SetLocalScale(Vec2{v.x, v.y});
            break;
        case TweenKind::LocalScaleX:
            t->SetLocalScale(Vec2{v.x, t->localScale().y});
            break;
        case TweenKind::LocalScaleY:
            t->SetLocalScale(Vec2{t->localScale().x, v.x});
            break;
        case TweenKind::Custom: {
            TweenSlotCallbacks& c = C(i);
            if (!c.setter) break;
            if (s.valueType == TweenValueType::Alpha && c.getter) {
                TweenValue current = c.getter();
                current.w = v.w;
                c.setter(current);
            } else {
                c.setter(v);
            }
            break;
        }
        case TweenKind::None:
        case TweenKind::Sequence:
        case TweenKind::Callback:
            break;
    }
}

void TweenManager::Apply(uint32_t i) {
    TweenSlot& s = S(i);
    if (!HasValue(s.kind) && !IsPunch(s.kind) && !IsShake(s.kind)) return;
    if (s.watchesTarget && !s.target) return;  // destroyed by a callback just now
    float u = s.duration > 0.f ? s.position / s.duration : 1.f;
    if (s.loopType == LoopType::Yoyo && (s.loop & 1)) u = 1.f - u;
    if (!HasValue(s.kind)) {
        Write(i, s.start + PunchShakeOffset(s, u));
        return;
    }
    const float e = EaseAt(s.ease, u, s.easeParam, s.easePeriod);
    TweenValue v;
    if (s.loopType == LoopType::Incremental && s.loop > 0)
        v = s.start + s.change * (e + static_cast<float>(s.loop));
    else if (e == 1.f)
        v = s.end;  // exact end value, free of rounding
    else if (e == 0.f)
        v = s.start;
    else
        v = s.start + s.change * e;
    Write(i, v);
}

// Punches and shakes follow `segments` straight legs from point to point, each leg eased on its
// own; the last point is the start itself. With fade-out (always for punches) later legs are
// longer and smaller, like a spring settling.
TweenValue TweenManager::PunchShakeOffset(TweenSlot& s, float u) {
    const int n = s.segments;
    const bool weighted = IsPunch(s.kind) || s.fadeOut;
    int seg;
    float c0, c1;
    if (weighted) {
        // Leg k lasts in proportion to k + 1; legs 0..k-1 end at k(k+1) / (n(n+1)).
        const float denom = static_cast<float>(n) * static_cast<float>(n + 1);
        const float target = u * denom;
        int m = static_cast<int>(std::ceil((std::sqrt(1.f + 4.f * target) - 1.f) * 0.5f));
        m = std::clamp(m, 1, n);
        while (m < n && static_cast<float>(m) * static_cast<float>(m + 1) < target) ++m;
        while (m > 1 && static_cast<float>(m - 1) * static_cast<float>(m) >= target) --m;
        seg = m - 1;
        c0 = static_cast<float>(seg) * static_cast<float>(seg + 1) / denom;
        c1 = static_cast<float>(m) * static_cast<float>(m + 1) / denom;
    } else {
        seg = std::min(n - 1, static_cast<int>(u * static_cast<float>(n)));
        c0 = static_cast<float>(seg) / static_cast<float>(n);
        c1 = static_cast<float>(seg + 1) / static_cast<float>(n);
    }
    float local = c1 > c0 ? (u - c0) / (c1 - c0) : 1.f;
    local = std::clamp(local, 0.f, 1.f);
    const float e = Easing::Evaluate(s.ease, local, s.easeParam, s.easePeriod);
    TweenValue a, b;
    if (IsPunch(s.kind)) {
        a = PunchPoint(s, seg - 1);
        b = PunchPoint(s, seg);
    } else {
        ShakeSegment(s, seg);
        a = s.segFrom;
        b = s.segTo;
    }
    return a + (b - a) * e;
}

TweenValue TweenManager::PunchPoint(const TweenSlot& s, int i) const {
    const int n = s.segments;
    if (i < 0 || i >= n - 1) return {};
    const float magnitude = std::sqrt(s.end.x * s.end.x + s.end.y * s.end.y);
    if (magnitude <= 0.f) return {};
    if (i == 0) return s.end;
    const float left = magnitude * (1.f - static_cast<float>(i) / static_cast<float>(n));
    const TweenValue dir = s.end * (1.f / magnitude);
    if (i & 1) return dir * -std::min(magnitude, left * s.shapeParam);
    return dir * std::min(magnitude, left);
}

// Shake points come from the tween's own generator in order; the current leg is kept and
// recomputed from the seed only when time goes backwards.
void TweenManager::ShakeSegment(TweenSlot& s, int i) {
    if (i < s.segIndex) {
        s.segIndex = -1;
        s.rng = s.seed;
        s.segFrom = s.segTo = TweenValue{};
    }
    const int n = s.segments;
    auto uniform = [this, &s](float lo, float hi) {
        const float r = static_cast<float>(NextRandom(s.rng) >> 8) * (1.f / 16777216.f);
        return lo + (hi - lo) * r;
    };
    while (s.segIndex < i) {
        const int k = ++s.segIndex;
        s.segFrom = s.segTo;
        if (k >= n - 1) {
            s.segTo = TweenValue{};
            continue;
        }
        if (k == 0)
            s.angle = uniform(0.f, 360.f);
        else
            s.angle = s.angle - 180.f + uniform(-s.shapeParam, s.shapeParam);
        const float fade = s.fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(n) : 1.f;
        const float rad = s.angle * 0.017453292519943295f;
        if (s.kind == TweenKind::ShakeRotation)
            s.segTo = TweenValue{s.end.x * engine::Trig::Cos(rad) * fade, 0.f, 0.f, 0.f};
        else
            s.segTo = TweenValue{s.end.x * engine::Trig::Cos(rad) * fade,
                                 s.end.y * engine::Trig::Sin(rad) * fade, 0.f, 0.f};
    }
}

}  // namespace engine

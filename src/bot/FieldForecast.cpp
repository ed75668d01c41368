#include "bot/FieldForecast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/Ball.h"
#include "gameplay/FrameGame.h"
#include "weapons/Canon.h"

using engine::Vec2;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Room kept between the cannon and a ball: above the cannon's top, and to its sides (the
// camera shakes the finger's world point a little at every bounce).
constexpr float kHeightMargin = 0.1f;
constexpr float kSideMargin = 0.1f;
// Bullets hit a ball when they pass this share of its radius from its centre or closer.
constexpr float kAimShare = 0.8f;

}  // namespace

void FieldForecast::Capture(const FrameGame& field, const Canon& canon, float latency) {
    Shape shape;
    shape.halfWidth = field.HorzExtent;
    shape.floorTop = field.Ground ? field.Ground->bounds().max().y : -field.VertExtent;
    const float x = canon.transform().position().x;
    shape.canonX = x;
    if (const engine::BoxCollider2D* area = canon.BoxCollider2D) {
        const engine::Bounds2D b = area->bounds();
        shape.canonLeft = b.min().x - x;
        shape.canonRight = b.max().x - x;
        shape.canonHeight = std::max(0.f, b.max().y - shape.floorTop);
        const float half = canon._canonScale * area->size().x * 0.5f;
        shape.canonMin = half - shape.halfWidth;
        shape.canonMax = shape.halfWidth - half;
    }
    shape.muzzleY = canon.BulletEmiter ? canon.BulletEmiter->position().y
                                       : canon.transform().position().y;
    shape.bulletSpeed = canon.BulletVelocity.y;

    _shape = shape;
    _latency = latency;
    _ballCount = 0;
    const float gravity = -engine::Physics2D::gravity().y;
    const float step = engine::Time::fixedDeltaTime;
    for (const engine::Ref<Ball>& ref : field.Balls) {
        const Ball* ball = ref.Get();
        if (!ball || _ballCount == kMaxBalls) continue;
        const engine::GameObject* go = ball->gameObject();
        if (go->destroying() || !go->activeInHierarchy()) continue;
        const engine::CircleCollider2D* collider = ball->CircleCollider2D;
        const engine::Rigidbody2D* body = ball->Rigidbody2D;
        if (!collider || !collider->enabled() || !body) continue;
        Motion& m = _balls[static_cast<size_t>(_ballCount++)];
        m.ball = ball;
        m.position = ball->transform().position();
        m.radius = ball->WorldRadius();
        m.size = ball->Size;
        m.hearth = ball->Hearth;
        m.inPlay = !collider->isTrigger() && !ball->IsPaused();
        // A ball still sliding in (or frozen) is taken as falling from where it is, now: its
        // real fall only comes later.
        m.velocity = m.inPlay ? body->velocity() : Vec2{0.f, 0.f};
        m.gravity = gravity * (m.inPlay ? body->gravityScale() : ball->_gravity);
        const float mass = body->mass();
        m.kick = mass > 0.f ? ball->_yForce[std::clamp(ball->Size, 0, 3)] * step / mass : 0.f;
    }
    _windowCount = 0;
    for (int i = 0; i < _ballCount; ++i) {
        AddWindows(i);
        AimAt(i);
    }
}

void FieldForecast::Set(const Shape& shape, const Motion* balls, int count, float latency) {
    _shape = shape;
    _latency = latency;
    _ballCount = std::min(count, kMaxBalls);
    for (int i = 0; i < _ballCount; ++i) _balls[static_cast<size_t>(i)] = balls[i];
    _windowCount = 0;
    for (int i = 0; i < _ballCount; ++i) {
        AddWindows(i);
        AimAt(i);
    }
}

float FieldForecast::Fold(const Motion& m, float unfolded) const {
    const float lo = -_shape.halfWidth + m.radius;
    const float span = _shape.halfWidth - m.radius - lo;
    if (span <= 0.f) return 0.f;
    float u = std::fmod(unfolded - lo, 2.f * span);
    if (u < 0.f) u += 2.f * span;
    if (u > span) u = 2.f * span - u;
    return lo + u;
}

float FieldForecast::TimeToLand(const Motion& m) const {
    if (m.gravity <= 0.f) return kInfinity;
    const float h = std::max(0.f, m.position.y - m.radius - _shape.floorTop);
    const float vy = m.velocity.y;
    return (vy + std::sqrt(vy * vy + 2.f * m.gravity * h)) / m.gravity;
}

float FieldForecast::BottomAt(const Motion& m, float t) const {
    const float h0 = std::max(0.f, m.position.y - m.radius - _shape.floorTop);
    const float g = m.gravity;
    if (g <= 0.f) return h0 + m.velocity.y * t;
    const float landing = TimeToLand(m);
    if (t <= landing) return std::max(0.f, h0 + m.velocity.y * t - 0.5f * g * t * t);
    const float period = 2.f * m.kick / g;
    if (period <= 0.f) return 0.f;
    const float tau = std::fmod(t - landing, period);
    return std::max(0.f, m.kick * tau - 0.5f * g * tau * tau);
}

Vec2 FieldForecast::PositionAt(const Motion& m, float t) const {
    return {Fold(m, m.position.x + m.velocity.x * t),
            _shape.floorTop + m.radius + BottomAt(m, t)};
}

void FieldForecast::AddWindow(int index, float start, float end, float reach) {
    start = std::max(start, 0.f);
    end = std::min(end, kHorizon);
    if (end <= start || _windowCount == kMaxWindows) return;
    const Motion& m = _balls[static_cast<size_t>(index)];
    const float lo = -_shape.halfWidth + m.radius;
    const float span = _shape.halfWidth - m.radius - lo;
    const float ua = m.position.x + m.velocity.x * start;
    const float ub = m.position.x + m.velocity.x * end;
    float a = Fold(m, ua), b = Fold(m, ub);
    float left = std::min(a, b), right = std::max(a, b);
    if (span > 0.f) {
        // A wall bounce inside the window: the ball reaches that wall meanwhile.
        const float ka = std::floor((ua - lo) / span), kb = std::floor((ub - lo) / span);
        for (float k = std::min(ka, kb) + 1.f; k <= std::max(ka, kb); k += 1.f) {
            const bool atLeftWall = std::fmod(std::fabs(k), 2.f) < 0.5f;
            if (atLeftWall)
                left = lo;
            else
                right = lo + span;
        }
    }
    Window& w = _windows[static_cast<size_t>(_windowCount++)];
    w.start = start;
    w.end = end;
    w.left = left - reach - _shape.canonRight - kSideMargin;
    w.right = right + reach - _shape.canonLeft + kSideMargin;
    w.ball = index;
}

void FieldForecast::AddWindows(int index) {
    const Motion& m = _balls[static_cast<size_t>(index)];
    const float g = m.gravity;
    const float low = _shape.canonHeight + kHeightMargin;
    const float r = m.radius;
    // How far from its centre, across, the ball reaches at the cannon's top when it lands.
    const float reach = r <= low ? r : std::sqrt(std::max(0.f, r * r - (r - low) * (r - low)));
    if (g <= 0.f) {
        if (BottomAt(m, 0.f) < low) AddWindow(index, 0.f, kHorizon, reach);
        return;
    }
    const float kickRise = m.kick * m.kick - 2.f * g * low;
    if (kickRise <= 0.f) {  // never bounces above the cannon: low all the time
        AddWindow(index, 0.f, kHorizon, reach);
        return;
    }
    // Time from a floor contact until the ball is above the cannon again (and, the bounce
    // being symmetric, from above the cannon down to the floor).
    const float rise = (m.kick - std::sqrt(kickRise)) / g;
    const float h0 = BottomAt(m, 0.f);
    const float vy = m.velocity.y;
    const float landing = TimeToLand(m);
    // The first landing's own descent, from the speed it lands with.
    const float impact = std::sqrt(vy * vy + 2.f * g * h0);
    const float impactRise = impact * impact - 2.f * g * low;
    const float descent = impactRise > 0.f ? (impact - std::sqrt(impactRise)) / g : landing;
    if (h0 < low && vy > 0.f) {
        // Rising from the floor now.
        const float left = vy * vy - 2.f * g * (low - h0);
        if (left >= 0.f) {
            AddWindow(index, 0.f, (vy - std::sqrt(left)) / g, reach);
            AddWindow(index, landing - descent, landing + rise, reach);
        } else {
            AddWindow(index, 0.f, landing + rise, reach);
        }
    } else if (h0 < low) {
        AddWindow(index, 0.f, landing + rise, reach);
    } else {
        AddWindow(index, landing - descent, landing + rise, reach);
    }
    const float period = 2.f * m.kick / g;
    for (float next = landing + period; next - rise < kHorizon; next += period)
        AddWindow(index, next - rise, next + rise, reach);
}

void FieldForecast::AimAt(int index) {
    const Motion& m = _balls[static_cast<size_t>(index)];
    Aim& aim = _aims[static_cast<size_t>(index)];
    aim = Aim{};
    if (!m.inPlay || _shape.bulletSpeed <= 0.f) return;
    // The bullet leaves the muzzle after the input's latency and meets the ball's bottom.
    float t = _latency;
    for (int i = 0; i < 4; ++i) {
        const float bottom = PositionAt(m, t).y - m.radius;
        t = _latency + std::max(0.f, bottom - _shape.muzzleY) / _shape.bulletSpeed;
    }
    const Vec2 at = PositionAt(m, t);
    if (at.y < _shape.muzzleY || t > 1.2f) return;
    aim.reachable = true;
    aim.x = at.x;
    aim.reach = m.radius * kAimShare;
    aim.time = t;
}

float FieldForecast::CannonAt(float x, float t) const {
    const float x0 = _shape.canonX;
    if (t <= _latency) return x0;
    return x + (x0 - x) * std::exp(-(t - _latency) / kGlideTime);
}

float FieldForecast::PassTime(float target, float p) const {
    const float x0 = _shape.canonX;
    const float ratio = (x0 - target) / (p - target);
    return _latency + kGlideTime * std::log(std::max(ratio, 1.f));
}

float FieldForecast::SafeTime(float x) const {
    const float x0 = _shape.canonX;
    float safe = kHorizon;
    const float lo = std::min(x0, x), hi = std::max(x0, x);
    for (int i = 0; i < _windowCount; ++i) {
        const Window& w = _windows[static_cast<size_t>(i)];
        if (w.start >= safe) continue;
        // The cannon's stay inside the window's range on its way to x (and after).
        if (w.right <= lo || w.left >= hi) {
            if (!(x > w.left && x < w.right)) continue;  // neither on the way nor at x
        }
        float in, out;
        if (x0 > w.left && x0 < w.right) {
            in = 0.f;
        } else {
            const float edge = x0 <= w.left ? w.left : w.right;
            if (!(edge > lo && edge < hi)) continue;
            in = PassTime(x, edge);
        }
        if (x > w.left && x < w.right) {
            out = kInfinity;
        } else {
            const float edge = x >= w.right ? w.right : w.left;
            out = PassTime(x, edge);
        }
        if (in < w.end && out > w.start) safe = std::min(safe, std::max(in, w.start));
    }
    return safe;
}

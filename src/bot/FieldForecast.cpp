#include "bot/FieldForecast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bosses/BombBoss.h"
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
// The protection after a second chance stops counting a little before it runs out.
constexpr float kProtectionMargin = 0.2f;
// A hit makes a ball pulse to 1.15 times its size for a moment, its collider with it.
constexpr float kHitPulse = 1.15f;
// Bullets hit a ball when they pass this share of its radius from its centre or closer.
constexpr float kAimShare = 0.8f;

}  // namespace

void FieldForecast::Capture(const FrameGame& field, const Canon& canon) {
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
    shape.muzzleY =
        canon.BulletEmiter ? canon.BulletEmiter->position().y : canon.transform().position().y;
    shape.bulletSpeed = canon.BulletVelocity.y;
    shape.step = engine::Time::fixedDeltaTime;
    shape.glide = std::clamp(canon._speed * shape.step, 0.f, 1.f);

    _shape = shape;
    _protectedUntil = canon.TimeImmortal - kProtectionMargin;
    _ballCount = 0;
    const float gravity = -engine::Physics2D::gravity().y;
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
        m.inPlay = !collider->isTrigger() && !ball->IsPaused();
        // A ball still sliding in (or frozen) is taken as falling from where it is, now: its
        // real fall only comes later.
        m.velocity = m.inPlay ? body->velocity() : Vec2{0.f, 0.f};
        m.gravity = gravity * (m.inPlay ? body->gravityScale() : ball->_gravity);
        const float mass = body->mass();
        m.kick = mass > 0.f ? ball->_yForce[std::clamp(ball->Size, 0, 3)] * shape.step / mass : 0.f;
    }
    // A bomb falls and lies where it lands until it has faded: no kick.
    for (const engine::Ref<BombBoss>& ref : field.BombBosss) {
        const BombBoss* bomb = ref.Get();
        if (!bomb || _ballCount == kMaxBalls) continue;
        const engine::GameObject* go = bomb->gameObject();
        if (go->destroying() || !go->activeInHierarchy()) continue;
        const auto* collider = go->GetComponent<engine::CircleCollider2D>();
        const auto* body = go->GetComponent<engine::Rigidbody2D>();
        if (!collider || !body) continue;
        Motion& m = _balls[static_cast<size_t>(_ballCount++)];
        m = Motion{};
        m.bomb = true;
        m.inPlay = true;
        m.position = bomb->transform().position();
        // Still growing from the emitter: counted at its full size.
        m.radius =
            collider->radius() * std::max(canon._canonScale, bomb->transform().localScale().x);
        m.velocity = body->velocity();
        m.gravity = gravity * body->gravityScale();
        m.kick = 0.f;
    }
    Analyse();
}

void FieldForecast::Set(const Shape& shape, const Motion* balls, int count, float protectedFor) {
    _shape = shape;
    _protectedUntil = protectedFor > 0.f ? protectedFor - kProtectionMargin : 0.f;
    _ballCount = std::min(count, kMaxBalls);
    for (int i = 0; i < _ballCount; ++i) _balls[static_cast<size_t>(i)] = balls[i];
    Analyse();
}

void FieldForecast::Analyse() {
    _windowCount = 0;
    for (int i = 0; i < _ballCount; ++i) {
        SampleGlide(i);
        AddWindows(i);
        AimAt(i);
    }
}

void FieldForecast::SampleGlide(int index) {
    const Motion& m = _balls[static_cast<size_t>(index)];
    auto& samples = _glide[static_cast<size_t>(index)];
    for (int n = 0; n < kGlideSteps; ++n) {
        const float t = _shape.step * static_cast<float>(n + 1);
        const Vec2 at = PositionAt(m, t);
        const bool protectedThen = t < _protectedUntil;
        samples[static_cast<size_t>(n)] = {
            at.x, protectedThen ? 0.f : Reach(m, at.y - m.radius - _shape.floorTop)};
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
    return {Fold(m, m.position.x + m.velocity.x * t), _shape.floorTop + m.radius + BottomAt(m, t)};
}

float FieldForecast::Reach(const Motion& m, float bottom) const {
    const float top = _shape.canonHeight + kHeightMargin;
    // Sizes and heights of the ball as it may be when it pulses from a hit.
    const float r = m.radius * kHitPulse;
    bottom -= r - m.radius;
    if (bottom >= top) return 0.f;
    const float centre = bottom + r;  // above the floor
    if (centre <= top) return r;
    const float up = centre - top;
    return std::sqrt(std::max(0.f, r * r - up * up));
}

void FieldForecast::AddPiece(int index, float start, float end) {
    if (_windowCount == kMaxWindows) return;
    const Motion& m = _balls[static_cast<size_t>(index)];
    // The lowest point of the piece is at one of its ends (a piece holding a floor contact is
    // at the floor).
    float bottom = std::min(BottomAt(m, start), BottomAt(m, end));
    const float landing = TimeToLand(m);
    const float period = m.gravity > 0.f ? 2.f * m.kick / m.gravity : 0.f;
    if (landing >= start && landing <= end) bottom = 0.f;
    if (period > 0.f && end > landing) {
        const float k = std::ceil((start - landing) / period);
        const float next = landing + std::max(0.f, k) * period;
        if (next >= start && next <= end) bottom = 0.f;
    }
    const float reach = Reach(m, bottom);
    if (reach <= 0.f) return;
    const float lo = -_shape.halfWidth + m.radius;
    const float span = _shape.halfWidth - m.radius - lo;
    const float ua = m.position.x + m.velocity.x * start;
    const float ub = m.position.x + m.velocity.x * end;
    const float a = Fold(m, ua), b = Fold(m, ub);
    float left = std::min(a, b), right = std::max(a, b);
    if (span > 0.f) {
        // A wall bounce inside the piece: the ball reaches that wall meanwhile.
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

void FieldForecast::AddWindow(int index, float start, float end) {
    // Contacts while the cannon is protected do not count (a touch that began then is not a
    // new one when the protection ends).
    // The steps of the glide are checked one by one (SampleGlide); the pieces cover the rest.
    const float glideEnd = _shape.step * static_cast<float>(kGlideSteps);
    start = std::max({start, glideEnd, _protectedUntil});
    end = std::min(end, kHorizon);
    if (end <= start) return;
    const int pieces = std::max(1, static_cast<int>(std::ceil((end - start) / kPiece)));
    const float length = (end - start) / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i)
        AddPiece(index, start + length * static_cast<float>(i),
                 start + length * static_cast<float>(i + 1));
}

void FieldForecast::AddWindows(int index) {
    const Motion& m = _balls[static_cast<size_t>(index)];
    const float g = m.gravity;
    const float low = _shape.canonHeight + kHeightMargin + m.radius * (kHitPulse - 1.f);
    if (g <= 0.f) {
        if (BottomAt(m, 0.f) < low) AddWindow(index, 0.f, kHorizon);
        return;
    }
    const float kickRise = m.kick * m.kick - 2.f * g * low;
    if (kickRise <= 0.f) {  // never bounces above the cannon: low all the time
        AddWindow(index, 0.f, kHorizon);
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
            AddWindow(index, 0.f, (vy - std::sqrt(left)) / g);
            AddWindow(index, landing - descent, landing + rise);
        } else {
            AddWindow(index, 0.f, landing + rise);
        }
    } else if (h0 < low) {
        AddWindow(index, 0.f, landing + rise);
    } else {
        AddWindow(index, landing - descent, landing + rise);
    }
    const float period = 2.f * m.kick / g;
    for (float next = landing + period; next - rise < kHorizon; next += period)
        AddWindow(index, next - rise, next + rise);
}

void FieldForecast::AimAt(int index) {
    const Motion& m = _balls[static_cast<size_t>(index)];
    Aim& aim = _aims[static_cast<size_t>(index)];
    aim = Aim{};
    if (!m.inPlay || m.bomb || _shape.bulletSpeed <= 0.f) return;
    // The bullet leaves the muzzle at the next step and meets the ball's bottom.
    const float fired = _shape.step;
    float t = fired;
    for (int i = 0; i < 4; ++i) {
        const float bottom = PositionAt(m, t).y - m.radius;
        t = fired + std::max(0.f, bottom - _shape.muzzleY) / _shape.bulletSpeed;
    }
    const Vec2 at = PositionAt(m, t);
    if (at.y < _shape.muzzleY || t > 1.2f) return;
    aim.reachable = true;
    aim.x = at.x;
    aim.reach = m.radius * kAimShare;
    aim.time = t;
}

float FieldForecast::SafeTime(float x) const {
    // The glide, step by step, against where each ball is at that step.
    const float left = _shape.canonLeft - kSideMargin, right = _shape.canonRight + kSideMargin;
    float at = _shape.canonX;
    for (int n = 0; n < kGlideSteps; ++n) {
        at += (x - at) * _shape.glide;
        for (int i = 0; i < _ballCount; ++i) {
            const Sample& s = _glide[static_cast<size_t>(i)][static_cast<size_t>(n)];
            if (s.reach > 0.f && at + right > s.x - s.reach && at + left < s.x + s.reach)
                return _shape.step * static_cast<float>(n + 1);
        }
    }
    // Then standing at x.
    float safe = kHorizon;
    for (int i = 0; i < _windowCount; ++i) {
        const Window& w = _windows[static_cast<size_t>(i)];
        if (w.start < safe && x > w.left && x < w.right) safe = w.start;
    }
    return safe;
}

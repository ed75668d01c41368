#include "bot/CannonPilot.h"

#include <algorithm>
#include <cmath>

#include "bot/FieldForecast.h"
#include "gameplay/Ball.h"

namespace {

// Scores of a place, in the same units. A ball coming down on a place more than kWary seconds
// from now costs nothing yet (the cannon leaves in a tenth of a second); closer, it costs more
// and more, and within kPanicTime it outweighs everything else.
constexpr float kWary = 0.6f;
constexpr float kDanger = 30.f;
constexpr float kPanicTime = 0.3f;
constexpr float kPanic = 400.f;
// Bullets reaching the main target, or another ball; each coin lying on the way; prices for
// moving, for standing off the middle (the corners are where balls hem the cannon in), and a
// bonus for staying put (no dithering between places of equal worth).
constexpr float kTargetHit = 6.f;
constexpr float kOtherHit = 1.5f;
constexpr float kCoin = 1.2f;
constexpr float kCoinReach = 0.15f;
constexpr float kMove = 0.4f;
constexpr float kCentre = 1.f;
constexpr float kStay = 0.5f;
// How much a target keeps the pilot's favour once chosen, so that it is not dropped for a
// slightly more pressing one every frame.
constexpr float kTargetStickiness = 1.6f;
// Bullets reaching the boss: less than the main ball target (thrown balls come down on the
// cannon), more than any other ball; the middle of its hit area most.
constexpr float kBossHit = 4.f;

}  // namespace

void CannonPilot::AddCoin(float x) {
    if (_coinCount < kMaxCoins) _coins[static_cast<size_t>(_coinCount++)] = x;
}

const Ball* CannonPilot::target() const { return _target.Get(); }

int CannonPilot::PickTarget(const FieldForecast& f) const {
    const float x0 = f.shape().canonX;
    int best = -1;
    float bestThreat = 0.f;
    for (int i = 0; i < f.ballCount(); ++i) {
        const FieldForecast::Aim& aim = f.aim(i);
        if (!aim.reachable) continue;
        const FieldForecast::Motion& m = f.ball(i);
        // Near the cannon and soon on the floor is what hems it in most.
        const float landsIn = f.TimeToLand(m);
        const float landsAt = f.PositionAt(m, landsIn).x;
        float threat = std::exp(-std::fabs(landsAt - x0) / 1.2f) / (0.4f + landsIn);
        // Smaller balls burst sooner and leave fewer behind.
        threat *= 1.f + 0.15f * static_cast<float>(3 - m.size);
        if (m.ball == _target.Get()) threat *= kTargetStickiness;
        if (threat > bestThreat) {
            bestThreat = threat;
            best = i;
        }
    }
    return best;
}

float CannonPilot::Choose(const FieldForecast& f, bool shooting) {
    const FieldForecast::Shape& shape = f.shape();
    const float x0 = shape.canonX;
    const int target = shooting ? PickTarget(f) : -1;
    // The forecast reads the field; the pilot only keeps a handle to what it aims at.
    _target = target >= 0 ? const_cast<Ball*>(f.ball(target).ball) : nullptr;

    const float halfWidth = 0.5f * (shape.canonRight - shape.canonLeft);
    auto score = [&](float x, float& safe) {
        safe = f.SafeTime(x);
        float s = 0.f;
        if (safe < kWary) {
            const float d = 1.f - safe / kWary;
            s -= kDanger * d * d;
            if (safe < kPanicTime) s -= kPanic * (kPanicTime - safe);
        }
        if (shooting) {
            for (int i = 0; i < f.ballCount(); ++i) {
                const FieldForecast::Aim& aim = f.aim(i);
                if (!aim.reachable) continue;
                const float off = std::fabs(x - aim.x);
                if (off >= aim.reach) continue;
                const float centred = 1.f - off / aim.reach;
                s += i == target ? kTargetHit + 2.f * centred : kOtherHit;
            }
            if (_boss && _bossHalf > 0.f) {
                const float off = std::fabs(x - _bossX);
                if (off < _bossHalf) s += kBossHit * (1.f - 0.5f * off / _bossHalf);
            }
        }
        const float lo = std::min(x, x0) - halfWidth, hi = std::max(x, x0) + halfWidth;
        for (int i = 0; i < _coinCount; ++i) {
            const float c = _coins[static_cast<size_t>(i)];
            if (c > lo - kCoinReach && c < hi + kCoinReach) s += kCoin;
        }
        s -= kMove * std::fabs(x - x0);
        s -= kCentre * std::fabs(x) / shape.halfWidth;
        if (std::fabs(x - x0) < 0.05f) s += kStay;
        return s;
    };

    float bestX = x0, bestSafe = 0.f;
    float best = score(std::clamp(x0, shape.canonMin, shape.canonMax), bestSafe);
    auto consider = [&](float x) {
        x = std::clamp(x, shape.canonMin, shape.canonMax);
        float safe;
        const float s = score(x, safe);
        if (s > best) {
            best = s;
            bestX = x;
            bestSafe = safe;
        }
    };
    for (int j = 0; j < kCandidates; ++j)
        consider(shape.canonMin + (shape.canonMax - shape.canonMin) * static_cast<float>(j) /
                                      static_cast<float>(kCandidates - 1));
    if (target >= 0) consider(f.aim(target).x);
    if (_boss && shooting) consider(_bossX);
    for (int i = 0; i < _coinCount; ++i) consider(_coins[static_cast<size_t>(i)]);
    _chosenSafe = bestSafe;
    return bestX;
}

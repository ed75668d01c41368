#pragma once
#include <array>

#include "engine/core/Object.h"
#include "engine/math/Vec2.h"

class FieldForecast;
class Ball;

// Chooses where the finger sends the cannon, from a forecast of the field: first a place no
// ball will come down on for the forecast's length (and a way there that passes under no low
// ball), then, among those, the one under the most threatening ball that bullets reach, with
// coins on the floor on the way or underneath as a bonus and a small price for moving.
class CannonPilot {
  public:
    static constexpr int kCandidates = 32;
    static constexpr int kMaxCoins = 64;

    // Coins lying on the floor, world x, set before Choose.
    void ClearCoins() { _coinCount = 0; }
    void AddCoin(float x);
    // The boss's hit area across (world x of its middle, half its width), or none; set before
    // Choose. Standing under it is worth a shot when no ball is more pressing.
    void SetBoss(bool present, float x = 0.f, float halfWidth = 0.f) {
        _boss = present;
        _bossX = x;
        _bossHalf = halfWidth;
    }

    // The x to send the cannon to. `shooting` is false while no bullet is fired (the wait after
    // a cleared level): then only coins and safety count.
    float Choose(const FieldForecast& forecast, bool shooting);

    // The ball chosen as the main target at the last Choose, or null.
    const Ball* target() const;
    // The safe time of the chosen place.
    float chosenSafeTime() const { return _chosenSafe; }

  private:
    int PickTarget(const FieldForecast& forecast) const;

    std::array<float, kMaxCoins> _coins{};
    int _coinCount = 0;
    bool _boss = false;
    float _bossX = 0.f, _bossHalf = 0.f;
    // A handle: a ball that burst reads as none, never as a ball later made in its memory.
    engine::Ref<Ball> _target;
    float _chosenSafe = 0.f;
};

#pragma once
#include "engine/math/Vec2.h"

// The physical set-up of the play field's templates, chosen for a field 10 units high (camera
// half-height 5) and 4.3 to 7.5 wide (screens from 9:21 to 3:4; 5.625 at 9:16), and the 0.02 s
// physics step. Gravity is the engine's 9.81.
namespace content::tuning {

// Balls: one mass for every size, so that the per-size floor kicks (456.5 to 581 for one step)
// give 5.4 to 6.8 units per second upwards: under gravity × 0.7 the largest balls climb to about
// two thirds of the field's height and the smallest to about two fifths.
inline constexpr float kBallMass = 1.7f;
// The ball picture's circle (128 px at 100 px per unit, a 62.5 px radius).
inline constexpr float kBallRadius = 0.625f;
// Elastic off the walls; the floor bounce is the ball's own kick.
inline constexpr float kBallBounciness = 1.f;
// Balls cross the field at 0.8 to 1.7 units per second, mostly below Box2D's default bounce
// threshold (1): without a lower one the slower balls stop dead at a wall and bounce in place.
inline constexpr float kBallBounceThreshold = 0.05f;

// Coins pop with up to 4 units per second and settle quickly on the floor.
inline constexpr float kCoinMass = 1.f;
inline constexpr float kCoinRadius = 0.3f;
inline constexpr float kCoinBounciness = 0.35f;
inline constexpr float kCoinFriction = 0.8f;
inline constexpr float kCoinDrag = 0.6f;

// Bullets: the trigger area before the cannon's scale (about 0.4), and their speed. A bullet
// moves 0.36 units a step, less than the smallest ball's diameter (0.79), so none passes a ball
// between two steps.
inline constexpr engine::Vec2 kBulletCollider{0.25f, 0.5f};
inline constexpr float kBulletSpeed = 18.f;

// The floor's top: the ground line of the background pictures (50 px of 640 above the bottom
// edge at 64 px per unit), where the cannons' wheels stand.
inline constexpr float kFloorTop = -5.f + 50.f / 64.f;
inline constexpr float kWallThickness = 1.f;
inline constexpr float kFloorThickness = 1.f;

}  // namespace content::tuning

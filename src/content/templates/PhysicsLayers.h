#pragma once

// The physics layers of the play stage and which of them touch. Balls bounce off the floor and
// the walls only (never off each other); coins rest on the floor between the walls; bullets
// reach balls and the boss's hit area; the cannon's area meets balls, coins and bombs.
namespace content::layers {

inline constexpr int kGround = 8;  // floor and side walls
inline constexpr int kBall = 9;
inline constexpr int kCoin = 10;
inline constexpr int kBullet = 11;
inline constexpr int kCanon = 12;
inline constexpr int kBossHit = 13;
inline constexpr int kBomb = 14;
inline constexpr int kBossBody = 15;  // the boss's bumpers against the walls

// Names the layers and sets the collision matrix (process-wide; safe to call again).
void RegisterPhysicsLayers();

}  // namespace content::layers

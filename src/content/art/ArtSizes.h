#pragma once

// Pixel sizes of the generated pictures (see ArtCatalog.h for the paths).
namespace content::art {

// Backgrounds: 3:4, the widest screen the game fills; at 64 px per unit one covers the
// 10-unit-high view exactly, and every screen from 9:21 to 3:4 sees a centred part of its width.
// The scene is composed for the middle 9:16 (kBackgroundSceneWidth); the sides continue it.
inline constexpr int kBackgroundWidth = 480;
inline constexpr int kBackgroundSceneWidth = 360;
inline constexpr int kBackgroundHeight = 640;
inline constexpr float kBackgroundPixelsPerUnit = 64.f;
// The ground strip of every background starts this many pixels from its top.
inline constexpr int kBackgroundGroundY = 590;

inline constexpr int kBallSize = 128;    // ball pictures, square; the ball fills it
inline constexpr int kCoinSize = 64;     // coin pictures, square
inline constexpr int kBulletWidth = 40;  // bullet sprites, upright, with room for glows
inline constexpr int kBulletHeight = 80;

inline constexpr int kIconSize = 96;  // UI icons, square

}  // namespace content::art

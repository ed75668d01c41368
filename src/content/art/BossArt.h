#pragma once
#include "engine/math/Vec2.h"

// How the two bosses are put together from their part pictures, for whoever builds their
// skeletons. Positions are part centres in picture pixels from the body's centre, y up;
// every part picture is centred on its position (sprite pivot at the centre).
namespace content::art {

// Boss 1, "Images/Gameplay/Boss/1/": a round horned flyer with bat wings and two eyes.
// Draw order, back to front: wings, horns, body, arms, eyes, mouth.
struct Boss1Rig {
    static constexpr int kBodyWidth = 240, kBodyHeight = 220;
    static constexpr int kWingWidth = 120, kWingHeight = 110;   // "wing_l", "wing_r"
    static constexpr int kHornWidth = 56, kHornHeight = 72;     // "horn_l", "horn_r"
    static constexpr int kArmWidth = 64, kArmHeight = 72;       // "arm_l", "arm_r"
    static constexpr int kEyeSize = 64;                         // "eye" (twice)
    static constexpr int kMouthWidth = 120, kMouthHeight = 64;  // "mouth"

    static constexpr engine::Vec2 kWingL{-138.f, 36.f}, kWingR{138.f, 36.f};
    static constexpr engine::Vec2 kHornL{-66.f, 104.f}, kHornR{66.f, 104.f};
    static constexpr engine::Vec2 kArmL{-106.f, -48.f}, kArmR{106.f, -48.f};
    static constexpr engine::Vec2 kEyeL{-42.f, 28.f}, kEyeR{42.f, 28.f};
    static constexpr engine::Vec2 kMouth{0.f, -38.f};
    static constexpr engine::Vec2 kBombEmitter{0.f, -100.f};  // under the belly
};

// Boss 2, "Images/Gameplay/Boss/2/": a spiky cyclops with one big eye ("m2_eye") and claws.
// Draw order, back to front: claws, feet, body, eye, mouth.
struct Boss2Rig {
    static constexpr int kBodyWidth = 260, kBodyHeight = 230;
    static constexpr int kEyeSize = 112;                        // "m2_eye"
    static constexpr int kClawWidth = 96, kClawHeight = 96;     // "claw_l", "claw_r"
    static constexpr int kFootWidth = 72, kFootHeight = 48;     // "foot_l", "foot_r"
    static constexpr int kMouthWidth = 128, kMouthHeight = 56;  // "mouth"

    static constexpr engine::Vec2 kEye{0.f, 30.f};
    static constexpr engine::Vec2 kClawL{-138.f, -10.f}, kClawR{138.f, -10.f};
    static constexpr engine::Vec2 kFootL{-62.f, -112.f}, kFootR{62.f, -112.f};
    static constexpr engine::Vec2 kMouth{0.f, -52.f};
};

// Shared: "Images/Gameplay/Boss/bomb" (kBombSize square) and "Images/Gameplay/Boss/eye_glow"
// (kEyeGlowSize square, white-red glow to lay over an eye and flash on hits).
inline constexpr int kBombSize = 64;
inline constexpr int kEyeGlowSize = 128;

}  // namespace content::art

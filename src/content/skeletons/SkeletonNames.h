#pragma once
#include <string>

// Resource paths, animation names and slot names of the game's skeletons.
//
//   "Skeletons/Cannon/<id>"  ids 0..9: idle (looping breath) and fire_01 (looping recoil)
//   "Skeletons/Boss/<id>"    ids 1 and 2 (as the boss pictures "Images/Gameplay/Boss/<id>/"):
//                            idle (looping), fire (once), die (once, holds its end)
namespace content::skeletons {

inline constexpr int kCannonCount = 10;
inline constexpr int kBossIds[] = {1, 2};

inline constexpr const char* kCannonIdle = "idle";
inline constexpr const char* kCannonFire = "fire_01";
inline constexpr const char* kBossIdle = "idle";
inline constexpr const char* kBossFire = "fire";
inline constexpr const char* kBossDie = "die";

// Cannon slots the weapons look up by name.
inline constexpr const char* kWheelLeftSlot = "Wheel_L";
inline constexpr const char* kWheelRightSlot = "Wheel_R";
inline constexpr const char* kLaserLeftSlot = "laser_l";
inline constexpr const char* kLaserRightSlot = "laser_r";
inline constexpr const char* kRocketLeftSlot = "rocket_l";
inline constexpr const char* kRocketRightSlot = "rocket_r";
// Cannon bones for placing scene nodes: bullets leave at "muzzle"; the laser and rocket
// slots' bones ("laser_l", ..., "rocket_r") sit where beams and rockets start.
inline constexpr const char* kMuzzleBone = "muzzle";

// The eye slot of the boss that has one: boss 2, the one-eyed one, whose eye the hit glow
// follows (so boss 2 is the kind that moves and drops bombs).
inline constexpr const char* kBossEyeSlot = "m2_eye";
inline constexpr int kBossWithEye = 2;
// Boss bones for placing scene nodes: thrown balls leave at "mouth", bombs at "bomb".
inline constexpr const char* kBossMouthBone = "mouth";
inline constexpr const char* kBossBombBone = "bomb";

inline std::string CannonSkeletonPath(int id) { return "Skeletons/Cannon/" + std::to_string(id); }
inline std::string BossSkeletonPath(int id) { return "Skeletons/Boss/" + std::to_string(id); }

}  // namespace content::skeletons

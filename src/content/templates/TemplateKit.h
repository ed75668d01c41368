#pragma once
#include <string>

#include "engine/core/Prefab.h"

// Shared by the template builders: registration and the drawing order of the play field.
namespace content::templates {

// Sorting orders of the world pass, back to front.
inline constexpr int kOrderBackground = -100;
inline constexpr int kOrderBoss = 2;
inline constexpr int kOrderCoin = 5;
inline constexpr int kOrderBullet = 8;
inline constexpr int kOrderBall = 10;  // each number draws right after its own ball
inline constexpr int kOrderCannon = 20;
inline constexpr int kOrderShield = 22;
inline constexpr int kOrderFloatingText = 30;

// Registers a template named `name` under `path`, made on first load.
void RegisterTemplate(const std::string& path, const std::string& name,
                      engine::Prefab::Builder build);

void RegisterGameplayTemplates();
void RegisterCannonTemplates();
void RegisterSceneryTemplates();
void RegisterButtonEffectTemplates();

}  // namespace content::templates

#pragma once

namespace engine {
class GameObject;
}
class Canon;

// The cannons' attachments and what they fire: the rocket launcher with its rockets and smoke
// puffs, and the laser with its two sweeping beams.
namespace content::templates {

inline constexpr const char* kRocket = "Prefabs/Components/Rocket";
inline constexpr const char* kSmoke1 = "Prefabs/Components/Smoke1";
inline constexpr const char* kSmoke2 = "Prefabs/Components/Smoke2";

void RegisterWeaponTemplates();
// Built under a cannon's root (pixel positions from the cannon rig, 100 per unit); hidden
// until the cannon fires.
void AddRocketLauncher(engine::GameObject& cannonRoot, Canon& canon);
void AddLaser(engine::GameObject& cannonRoot, Canon& canon);

}  // namespace content::templates

#pragma once

namespace engine {
class GameObject;
}

namespace content {

// Preview templates of the cannon shop's cards.
namespace shop_templates {
inline constexpr const char* kBulletUI = "Prefabs/UI/BulletUI";
inline constexpr const char* kRocketUI = "Prefabs/UI/RocketUI";
inline constexpr const char* kSmokeUI1 = "Prefabs/UI/SmokeUI1";
inline constexpr const char* kSmokeUI2 = "Prefabs/UI/SmokeUI2";
}  // namespace shop_templates

void RegisterShopTemplates();
// The cannon shop dialog: the card list with its arrows, the focused cannon's name and price,
// the lock message, the use and buy buttons, the coin balance and the way back.
void BuildShopCanon(engine::GameObject& go);

}  // namespace content

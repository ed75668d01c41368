#pragma once
#include <string>

// Resource paths of the play stage's templates besides the ones code loads by name
// ("Prefabs/Components/Ball", "Prefabs/Components/Coin", "Prefabs/Effect/TextCoin").
namespace content::templates {

inline constexpr const char* kBullet = "Prefabs/Components/Bullet";
inline constexpr const char* kShield = "Prefabs/Components/Shield";
inline constexpr int kCannonCount = 10;
inline constexpr int kBackgroundCount = 7;
inline constexpr int kBossCount = 2;
// Bullet pictures "Images/Gameplay/Bullet/bullet_0" .. "_10".
inline constexpr int kBulletSpriteCount = 11;

inline std::string CannonPath(int id) { return "Prefabs/Canon/Canon_" + std::to_string(id); }
inline std::string BackgroundPath(int id) {
    return "Prefabs/Background/Background_" + std::to_string(id);
}
// Kinds 0 and 1 use the boss skeletons 1 and 2.
inline std::string BossPath(int kind) { return "Prefabs/Boss/Boss_" + std::to_string(kind); }
// The boss bomb, and the explosion template it hands to the effect dispatcher (used when one is
// registered under that path).
inline constexpr const char* kBombBoss = "Prefabs/Boss/BombBoss";
inline constexpr const char* kBombExplosion =
    "Prefabs/Effect/BombEffect";  // registered with the effects
inline std::string BulletSpritePath(int i) {
    return "Images/Gameplay/Bullet/bullet_" + std::to_string(i);
}

// Registers every template of the play stage (balls, coins, texts, bullets, cannons,
// backgrounds, bosses) under its path. Built on first load.
void RegisterTemplates();

}  // namespace content::templates

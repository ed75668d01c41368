#pragma once

class EffectController;

// The templates of the play field's effects, and the dispatcher's wiring to them.
namespace content::templates {

inline constexpr const char* kEffectExplo = "Prefabs/Effect/Explosive";
inline constexpr const char* kEffectDust = "Prefabs/Effect/Dust";
inline constexpr const char* kEffectBlood = "Prefabs/Effect/Blood";
inline constexpr const char* kEffectRocket = "Prefabs/Effect/RocketEffect";
inline constexpr const char* kEffectTextBlood = "Prefabs/Effect/TextBlood";
inline constexpr const char* kEffectPowerUp = "Prefabs/Effect/PowerUp";
// The burst of a boss bomb; bombs hand it to EffectController::StartBombEff.
inline constexpr const char* kEffectBomb = "Prefabs/Effect/BombEffect";
// Parts the effects copy: one puff, one burst streak, one snowflake (a UI image).
inline constexpr const char* kEffectBallBlur = "Prefabs/Effect/BallBlur";
inline constexpr const char* kEffectLine = "Prefabs/Effect/Line";
inline constexpr const char* kEffectSnowflake = "Prefabs/Effect/Snowflake";

void RegisterEffectTemplates();
// Hands the dispatcher its templates (those registered; the others stay null).
void WireEffectController(EffectController& effects);

}  // namespace content::templates

// Templates of the play field's short effects: droplets, dust, bursts, damage numbers, the
// upgrade flash, the rocket and bomb explosions, and the snowflake.
#include "content/templates/EffectTemplates.h"

#include <string>

#include "content/templates/TemplateKit.h"
#include "effects/BloodEffect.h"
#include "effects/DustEffect.h"
#include "effects/EffectController.h"
#include "effects/ExplosiveEffect.h"
#include "effects/PowerUpEffect.h"
#include "effects/SpriteSheetEff.h"
#include "effects/TextBlood.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;

namespace content::templates {
namespace {

constexpr int kOrderDust = kOrderBall - 1;   // behind the balls, over coins and bullets
constexpr int kOrderBurst = kOrderBall + 2;  // over every ball
// A burst's rings and streaks spread over the neighbours: behind the balls, so that they never
// hide a ball's number.
constexpr int kOrderRing = kOrderBall - 1;
constexpr int kOrderBlood = kOrderBall + 3;
constexpr int kOrderFlash = kOrderShield + 1;  // over the cannon
constexpr int kExplosionFrames = 6;
constexpr Color kPuffColor{1.f, 1.f, 1.f, 0.85f};
constexpr float kPuffScale = 0.5f;

const engine::Prefab* Template(const char* path) {
    return engine::Resources::Load<engine::Prefab>(path);
}

SpriteRenderer* Picture(GameObject& go, const char* sprite, int order,
                        Color color = Color::White()) {
    auto* picture = go.AddComponent<SpriteRenderer>();
    picture->sprite = engine::Sprites::Get(sprite);
    picture->sortingOrder = order;
    picture->color = color;
    return picture;
}

SpriteRenderer* Ring(GameObject& root, const char* name, float startScale) {
    GameObject* ring = GameObject::Create(name, &root);
    ring->transform().SetLocalScale(startScale);
    return Picture(*ring, "Images/Effect/ring", kOrderRing);
}

void BuildExplo(GameObject& root) {
    auto* burst = root.AddComponent<ExplosiveEffect>();
    burst->Circle1 = Ring(root, "Circle1", 0.3f);
    burst->Circle2 = Ring(root, "Circle2", 0.35f);
    burst->Circle3 = Ring(root, "Circle3", 0.4f);
    burst->Line = Template(kEffectLine);
    burst->BallBlur = Template(kEffectBallBlur);
    burst->PuffColor = kPuffColor;
    burst->PuffScale = kPuffScale;
}

void BuildBallBlur(GameObject& root) {
    root.transform().SetLocalScale(kPuffScale);
    Picture(root, "Images/Effect/dust", kOrderDust, kPuffColor);
}

void BuildLine(GameObject& root) { Picture(root, "Images/Effect/streak", kOrderRing); }

void BuildDust(GameObject& root) {
    root.AddComponent<DustEffect>()->BallBlur = Template(kEffectBallBlur);
}

void BuildBlood(GameObject& root) {
    root.AddComponent<BloodEffect>()->SpriteRenderer =
        Picture(root, "Images/Effect/droplet", kOrderBlood);
}

void BuildTextBlood(GameObject& root) {
    auto* text = root.AddComponent<engine::TextMesh>();
    text->fontSize = 48;
    text->characterSize = 0.2f;
    text->anchor = engine::TextAnchor::MiddleCenter;
    text->alignment = engine::TextAlignment::Center;
    text->color = Color::FromBytes(255, 226, 64);  // reads on the bosses' purples and the skies
    text->sortingOrder = kOrderFloatingText;
    // A dark copy a little down and right keeps the number readable on pale skies.
    GameObject* shadowNode = GameObject::Create("Shadow", &root);
    shadowNode->transform().SetLocalPosition({0.035f, -0.035f});
    auto* shadow = shadowNode->AddComponent<engine::TextMesh>();
    shadow->fontSize = text->fontSize;
    shadow->characterSize = text->characterSize;
    shadow->anchor = text->anchor;
    shadow->alignment = text->alignment;
    shadow->color = Color::FromBytes(60, 16, 40, 220);
    shadow->sortingOrder = kOrderFloatingText - 1;
    auto* damage = root.AddComponent<TextBlood>();
    damage->TextMesh = text;
    damage->Shadow = shadow;
}

void BuildPowerUp(GameObject& root) {
    root.transform().SetLocalScale(1.6f);
    root.AddComponent<PowerUpEffect>()->SpriteRenderer = Picture(
        root, "Images/Effect/flash", kOrderFlash, Color::FromBytes(120, 225, 255).WithAlpha(0.f));
}

// An explosion played from its sheet; `scale` sizes the 128-px frames.
void BuildExplosion(GameObject& root, float scale) {
    root.transform().SetLocalScale(scale);
    auto* sheet = root.AddComponent<SpriteSheetEff>();
    sheet->SpriteRenderer = Picture(root, "Images/Effect/explosion_0", kOrderBurst);
    for (int f = 0; f < kExplosionFrames; ++f)
        sheet->Sprites.push_back(
            engine::Sprites::Get("Images/Effect/explosion_" + std::to_string(f)));
}

void BuildSnowflake(GameObject& root) {
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Ensure(&root);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({40.f, 40.f});
    auto* image = root.AddComponent<engine::ui::Image>();
    image->SetSprite("Images/Effect/snowflake");
    image->SetRaycastTarget(false);
}

}  // namespace

void RegisterEffectTemplates() {
    RegisterTemplate(kEffectBallBlur, "BallBlur", BuildBallBlur);
    RegisterTemplate(kEffectLine, "Line", BuildLine);
    RegisterTemplate(kEffectExplo, "Explosive", BuildExplo);
    RegisterTemplate(kEffectDust, "Dust", BuildDust);
    RegisterTemplate(kEffectBlood, "Blood", BuildBlood);
    RegisterTemplate(kEffectTextBlood, "TextBlood", BuildTextBlood);
    RegisterTemplate(kEffectPowerUp, "PowerUp", BuildPowerUp);
    RegisterTemplate(kEffectRocket, "RocketEffect",
                     [](GameObject& go) { BuildExplosion(go, 1.f); });
    RegisterTemplate(kEffectBomb, "BombEffect", [](GameObject& go) { BuildExplosion(go, 1.8f); });
    RegisterTemplate(kEffectSnowflake, "Snowflake", BuildSnowflake);
}

void WireEffectController(EffectController& effects) {
    effects.PrefabExplo = Template(kEffectExplo);
    effects.PrefabDust = Template(kEffectDust);
    effects.Blood = Template(kEffectBlood);
    effects.RocketEffect = Template(kEffectRocket);
    effects.TextBlood = Template(kEffectTextBlood);
    effects.PowerUp = Template(kEffectPowerUp);
}

}  // namespace content::templates

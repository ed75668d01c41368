#include "content/templates/WeaponTemplates.h"

#include "content/art/CannonArt.h"
#include "content/templates/PhysicsLayers.h"
#include "content/templates/TemplateKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "weapons/Canon.h"
#include "weapons/LaserHit.h"
#include "weapons/LazeBullet.h"
#include "weapons/LazeLine.h"
#include "weapons/RocketBullet.h"
#include "weapons/RocketPlugin.h"

using engine::GameObject;
using engine::Vec2;

namespace content::templates {
namespace {

constexpr float kPixelsPerUnit = 100.f;
constexpr Vec2 Units(Vec2 px) { return {px.x / kPixelsPerUnit, px.y / kPixelsPerUnit}; }

// A trigger that is only told what it overlaps, on the bullets' layer (balls and boss hit area).
void MakeSensor(GameObject& go) {
    go.layer = layers::kBullet;
    auto* body = go.AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetFastTrigger(true);
}

void BuildRocket(GameObject& root) {
    root.tag = "rocket";
    MakeSensor(root);
    auto* area = root.AddComponent<engine::BoxCollider2D>();
    area->SetSize({0.26f, 0.6f});
    area->SetTrigger(true);
    // The picture is a little larger than the hit area so that the rocket reads at play size.
    GameObject* look = GameObject::Create("Picture", &root);
    look->transform().SetLocalScale(1.3f);
    auto* picture = look->AddComponent<engine::SpriteRenderer>();
    picture->sprite = engine::Sprites::Get("Images/Gameplay/Weapon/rocket");
    picture->sortingOrder = kOrderBullet + 1;
    auto* rocket = root.AddComponent<RocketBullet>();
    rocket->BoxCollider2D = area;
    rocket->Color1 = engine::Color::FromBytes(255, 214, 120);
    rocket->Color2 = engine::Color::FromBytes(150, 150, 160);
    rocket->Dust1 = engine::Resources::Load<engine::Prefab>(kSmoke1);
    rocket->Dust2 = engine::Resources::Load<engine::Prefab>(kSmoke2);
}

void BuildSmoke(GameObject& root, const char* image) {
    auto* picture = root.AddComponent<engine::SpriteRenderer>();
    picture->sprite = engine::Sprites::Get(image);
    picture->sortingOrder = kOrderBullet;
}

// One beam: a pivot at the arm's tip that the sweep turns, the beam on it, its hit point.
LazeLine* BuildBeam(GameObject& parent, Canon& canon, const char* name, Vec2 tipPx) {
    GameObject* pivot = GameObject::Create(std::string(name) + "Pivot", &parent);
    pivot->transform().SetLocalPosition(Units(tipPx));
    GameObject* hand = GameObject::Create("Hand", pivot);

    GameObject* beam = GameObject::Create(name, pivot);
    beam->tag = "laser";
    MakeSensor(*beam);
    auto* trigger = beam->AddComponent<engine::BoxCollider2D>();
    trigger->SetSize({0.2f, 25.f});
    trigger->SetOffset({0.f, 12.5f});
    trigger->SetTrigger(true);
    auto* line = beam->AddComponent<engine::LineRenderer>();
    line->sprite = engine::Sprites::Get("Images/Gameplay/Weapon/laser_beam");
    line->SetWidth(0.14f);
    line->sortingOrder = kOrderBullet;

    GameObject* end = GameObject::Create("LaserHit", beam);
    end->transform().SetLocalPosition({0.f, LazeLine::kLength});
    MakeSensor(*end);
    auto* spot = end->AddComponent<engine::CircleCollider2D>();
    spot->SetRadius(0.3f);
    spot->SetTrigger(true);
    auto* glint = end->AddComponent<engine::SpriteRenderer>();
    glint->sprite = engine::Sprites::Get("Images/Gameplay/Weapon/laser_hit");
    glint->sortingOrder = kOrderBall + 2;
    auto* hit = end->AddComponent<LaserHit>();
    hit->SpriteRenderer = glint;
    hit->Canon = &canon;

    auto* laze = beam->AddComponent<LazeLine>();
    laze->Canon = &canon;
    laze->LineRenderer = line;
    laze->LaserHit = end;
    laze->Hand = hand;
    return laze;
}

engine::SpriteRenderer* BuildHand(GameObject& parent, const char* name, Vec2 tipPx) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(Units(tipPx));
    auto* glow = go->AddComponent<engine::SpriteRenderer>();
    glow->sprite = engine::Sprites::Get("Images/Gameplay/Weapon/laser_hand");
    glow->sortingOrder = kOrderCannon + 1;
    return glow;
}

}  // namespace

void RegisterWeaponTemplates() {
    RegisterTemplate(kSmoke1, "Smoke1",
                     [](GameObject& go) { BuildSmoke(go, "Images/Gameplay/Weapon/smoke_1"); });
    RegisterTemplate(kSmoke2, "Smoke2",
                     [](GameObject& go) { BuildSmoke(go, "Images/Gameplay/Weapon/smoke_2"); });
    RegisterTemplate(kRocket, "Rocket", BuildRocket);
}

void AddRocketLauncher(GameObject& cannonRoot, Canon& canon) {
    using Rig = art::CannonRig;
    GameObject* go = GameObject::Create("RocketPlugin", &cannonRoot);
    GameObject* left = GameObject::Create("RocketLEmitter", go);
    left->transform().SetLocalPosition(Units(Rig::kRocketLaunchL));
    GameObject* right = GameObject::Create("RocketREmitter", go);
    right->transform().SetLocalPosition(Units(Rig::kRocketLaunchR));
    auto* plugin = go->AddComponent<RocketPlugin>();
    plugin->Canon = &canon;
    plugin->RocketLEmitter = &left->transform();
    plugin->RocketREmitter = &right->transform();
    plugin->RocketBullet = engine::Resources::Load<engine::Prefab>(kRocket);
    canon.CanonPlugin = plugin;
}

void AddLaser(GameObject& cannonRoot, Canon& canon) {
    using Rig = art::CannonRig;
    GameObject* go = GameObject::Create("LazeBullet", &cannonRoot);
    auto* laser = go->AddComponent<LazeBullet>();
    laser->Canon = &canon;
    laser->LeftLaze = BuildBeam(*go, canon, "LeftLaze", Rig::kLaserTipL);
    laser->RightLaze = BuildBeam(*go, canon, "RightLaze", Rig::kLaserTipR);
    laser->HandLeft = BuildHand(*go, "HandLeft", Rig::kLaserTipL);
    laser->HandRight = BuildHand(*go, "HandRight", Rig::kLaserTipR);
    canon.CanonPlugin = laser;
}

}  // namespace content::templates

// Templates of the things a run is played with: balls, coins, their floating texts, bullets and
// the shield picture.
#include <memory>

#include "content/templates/PhysicsLayers.h"
#include "content/templates/TemplateKit.h"
#include "content/templates/Templates.h"
#include "content/templates/Tuning.h"
#include "data/DATA_RESOURCES.h"
#include "effects/TextCoin.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextMesh.h"
#include "gameplay/Ball.h"
#include "gameplay/Coin.h"
#include "weapons/Bullet.h"

using engine::GameObject;

namespace content::templates {
namespace {

void BuildBall(GameObject& root) {
    root.tag = "ball";
    root.layer = layers::kBall;
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    body->SetMass(tuning::kBallMass);
    // Still until StartRig: no gravity and a trigger collider while sliding in.
    body->SetGravityScale(0.f);
    body->SetFreezeRotation(true);
    auto* collider = root.AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(tuning::kBallRadius);
    collider->SetTrigger(true);
    collider->SetFriction(0.f);
    collider->SetBounciness(tuning::kBallBounciness);
    collider->SetBounceThreshold(tuning::kBallBounceThreshold);
    auto* picture = root.AddComponent<engine::SpriteRenderer>();
    picture->sprite = engine::Sprites::Get("Images/Gameplay/Ball/ball_1");
    picture->sortingOrder = kOrderBall;

    GameObject* number = GameObject::Create("Number", &root);
    auto* text = number->AddComponent<engine::TextMesh>();
    text->fontSize = 64;
    text->characterSize = 0.58f;
    text->anchor = engine::TextAnchor::MiddleCenter;
    text->alignment = engine::TextAlignment::Center;
    text->sortingOrder = kOrderBall;  // after its own picture, before the next ball's
    number->transform().SetLocalScale(0.2f);

    auto* ball = root.AddComponent<Ball>();
    ball->SpriteRenderer = picture;
    ball->TextMesh = text;
    ball->Rigidbody2D = body;
    ball->CircleCollider2D = collider;
}

void BuildCoin(GameObject& root) {
    root.tag = "coin";
    root.layer = layers::kCoin;
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    body->SetMass(tuning::kCoinMass);
    body->SetDrag(tuning::kCoinDrag);
    body->SetFreezeRotation(true);
    auto* collider = root.AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(tuning::kCoinRadius);
    collider->SetBounciness(tuning::kCoinBounciness);
    collider->SetFriction(tuning::kCoinFriction);
    auto* picture = root.AddComponent<engine::SpriteRenderer>();
    picture->sprite = engine::Sprites::Get("Images/GamePlay/coin1");
    picture->sortingOrder = kOrderCoin;
    auto* coin = root.AddComponent<Coin>();
    coin->SpriteRenderer = picture;
    coin->CircleCollider2D = collider;
    coin->Rigidbody2D = body;
}

void BuildTextCoin(GameObject& root) {
    auto* text = root.AddComponent<engine::TextMesh>();
    text->fontSize = 48;
    text->characterSize = 0.13f;
    text->anchor = engine::TextAnchor::MiddleCenter;
    text->alignment = engine::TextAlignment::Center;
    text->color = engine::Color::FromBytes(255, 236, 120);
    text->sortingOrder = kOrderFloatingText;
    root.AddComponent<TextCoin>()->TextMesh = text;
}

void BuildBullet(GameObject& root) {
    root.tag = "bullet";
    root.layer = layers::kBullet;
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetFastTrigger(true);
    auto* collider = root.AddComponent<engine::BoxCollider2D>();
    collider->SetSize(tuning::kBulletCollider);
    collider->SetTrigger(true);
    auto* picture = root.AddComponent<engine::SpriteRenderer>();
    picture->sprite = engine::Sprites::Get(BulletSpritePath(0));
    picture->sortingOrder = kOrderBullet;
    auto* bullet = root.AddComponent<Bullet>();
    bullet->BoxCollider2D = collider;
    bullet->SpriteRenderer = picture;
}

void BuildShield(GameObject& root) {
    // The bubble is centred a little above the cannon's ground line, over its body.
    GameObject* bubble = GameObject::Create("Bubble", &root);
    bubble->transform().SetLocalPosition({0.f, 0.42f});
    bubble->transform().SetLocalScale(0.42f);
    auto* picture = bubble->AddComponent<engine::SpriteRenderer>();
    picture->sprite = engine::Sprites::Get("Images/Gameplay/Weapon/shield");
    picture->sortingOrder = kOrderShield;
}

}  // namespace

void RegisterGameplayTemplates() {
    RegisterTemplate(DATA_RESOURCES::PREFAB::BALL, "Ball", BuildBall);
    RegisterTemplate(DATA_RESOURCES::PREFAB::COIN, "Coin", BuildCoin);
    RegisterTemplate(DATA_RESOURCES::PREFAB::TEXT_COIN, "TextCoin", BuildTextCoin);
    RegisterTemplate(kBullet, "Bullet", BuildBullet);
    RegisterTemplate(kShield, "Shield", BuildShield);
}

}  // namespace content::templates

#include "content/stages/PlayStage.h"

#include "content/templates/EffectTemplates.h"
#include "content/templates/PhysicsLayers.h"
#include "content/templates/Templates.h"
#include "content/templates/Tuning.h"
#include "content/ui/PlayScreens.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "gameplay/BallsManager.h"
#include "gameplay/EndlessSpawnBall.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "screens/MenuUI.h"
#include "screens/ModeGame.h"
#include "screens/PlayUI.h"

using engine::GameObject;
using engine::Prefab;
using engine::World;

namespace content {
namespace {

const Prefab* Template(const std::string& path) { return engine::Resources::Load<Prefab>(path); }

engine::BoxCollider2D* Solid(GameObject* parent, const char* name, const char* tag,
                             engine::Vec2 position, engine::Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->tag = tag;
    go->layer = layers::kGround;
    go->transform().SetLocalPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetFriction(0.6f);
    return box;
}

}  // namespace

void BuildPlayStage(World& world) {
    namespace tuning = content::tuning;
    layers::RegisterPhysicsLayers();

    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetLocalZ(-10.f);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 5.f;
    camera->backgroundColor = engine::Color::FromBytes(18, 20, 34);

    GameObject* backgroundParent = world.CreateObject("BackgroundParent");
    backgroundParent->transform().SetLocalPosition({0.f, tuning::kFloorTop});

    // The field: walls and floor get their lengths and places from the screen on Awake (and
    // again when the screen changes shape); the sizes here are only their thickness.
    GameObject* field = world.CreateObject("FrameGame");
    engine::BoxCollider2D* ground =
        Solid(field, "Ground", "ground", {0.f, tuning::kFloorTop - tuning::kFloorThickness * 0.5f},
              {1.f, tuning::kFloorThickness});
    engine::BoxCollider2D* left =
        Solid(field, "LeftFrame", "wall", {-3.f, 0.f}, {tuning::kWallThickness, 10.f});
    engine::BoxCollider2D* right =
        Solid(field, "RightFrame", "wall", {3.f, 0.f}, {tuning::kWallThickness, 10.f});
    auto* frameGame = field->AddComponent<FrameGame>();
    frameGame->Ground = ground;
    frameGame->LeftFrame = left;
    frameGame->RightFrame = right;

    GameObject* canonParent = world.CreateObject("CanonParent");
    canonParent->transform().SetLocalPosition({0.f, tuning::kFloorTop});

    // Without registered templates (tests that only need the stage's controllers) the shield
    // is an empty node.
    const Prefab* shieldTemplate = Template(templates::kShield);
    GameObject* shield =
        shieldTemplate ? shieldTemplate->Instantiate() : world.CreateObject("Shield");
    shield->name = "Shield";
    shield->SetActive(false);

    auto* ballsManager = world.CreateObject("BallsManager")->AddComponent<BallsManager>();
    auto* endless = world.CreateObject("EndlessSpawnBall")->AddComponent<EndlessSpawnBall>();
    auto* effects = world.CreateObject("EffectController")->AddComponent<EffectController>();

    const PlayScreens screens = BuildPlayScreens();

    auto* play = world.CreateObject("PlayController")->AddComponent<PlayController>();
    play->FrameGame = frameGame;
    play->BallsManager = ballsManager;
    play->EndlessSpawnBall = endless;
    endless->PlayController = play;
    play->CanonParent = canonParent;
    play->BackgroundParent = backgroundParent;
    play->Shield = shield;
    play->EffectController = effects;
    play->PlayUI = screens.PlayUI;
    play->MenuUI = screens.MenuUI;
    if (screens.MenuUI && screens.MenuUI->ModeGame) screens.MenuUI->ModeGame->PlayController = play;
    for (int id = 0; id < templates::kCannonCount; ++id)
        play->CanonPrefabs.push_back(Template(templates::CannonPath(id)));
    for (int id = 0; id < templates::kBackgroundCount; ++id)
        play->BackgroundPrefabs.push_back(Template(templates::BackgroundPath(id)));
    for (int kind = 0; kind < templates::kBossCount; ++kind)
        play->BossPrefabs.push_back(Template(templates::BossPath(kind)));
    for (int i = 0; i < templates::kBulletSpriteCount; ++i)
        play->BulletSprites.push_back(engine::Sprites::Get(templates::BulletSpritePath(i)));

    frameGame->PlayController = play;
    ballsManager->PlayController = play;
    effects->PlayController = play;
    templates::WireEffectController(*effects);
}

}  // namespace content

#include "content/stages/Stages.h"

#include "app/GameController.h"
#include "app/LoadController.h"
#include "app/MainController.h"
#include "app/ScreenManager.h"
#include "audio/AudioController.h"
#include "content/stages/PlayStage.h"
#include "content/ui/DialogLayouts.h"
#include "content/ui/ServiceScreens.h"
#include "dialogs/DialogManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "services/AdsController.h"
#include "services/AnalyticsController.h"
#include "services/GooglePlayServiceManager.h"

using engine::GameObject;
using engine::World;

namespace content {
namespace {

void BuildLoadStage(World& world) {
    GameObject* root = world.CreateObject("GameController");
    world.CreateObject("ScreenManager", root)->AddComponent<ScreenManager>();
    BuildDialogLayer(root);
    GameObject* audio = world.CreateObject("AudioController", root);
    audio->AddComponent<engine::AudioSource>();  // the one source of music and effects
    audio->AddComponent<AudioController>();
    auto* ads = world.CreateObject("AdsController", root)->AddComponent<AdsController>();
    world.CreateObject("AnalyticsController", root)->AddComponent<AnalyticsController>();
    auto* services =
        world.CreateObject("GooglePlayServiceManager")->AddComponent<GooglePlayServiceManager>();
    WireServiceScreens(*ads, *services);
    root->AddComponent<GameController>();
    auto* loader = world.CreateObject("Loader")->AddComponent<LoadController>();
    root->transform()
        .Find("ScreenManager")
        ->gameObject()
        ->GetComponent<ScreenManager>()
        ->LoadController = loader;
}

void BuildMainStage(World& world) { world.CreateObject("Main")->AddComponent<MainController>(); }

}  // namespace

void RegisterStages() {
    World::RegisterStage(kFirstStage, BuildLoadStage);
    World::RegisterStage(ScreenManager::MAIN_STAGE, BuildMainStage);
    World::RegisterStage(ScreenManager::PLAY_STAGE, BuildPlayStage);
}

}  // namespace content

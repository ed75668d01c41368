#include "app/LoadController.h"

#include "app/GameController.h"
#include "app/ScreenManager.h"

void LoadController::Start() { StartCoroutine(OpenPlay()); }

engine::Routine LoadController::OpenPlay() {
    if (GameController::ScreenManager)
        GameController::ScreenManager->OpenStage(ScreenManager::StateGame::PLAY);
    co_return;
}

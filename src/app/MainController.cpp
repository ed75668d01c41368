#include "app/MainController.h"

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "engine/ui/Button.h"

void MainController::Start() {
    if (ButtonPlay) ButtonPlay->onClick.AddListener([this] { Play(); });
}

void MainController::Play() {
    if (GameController::ScreenManager)
        GameController::ScreenManager->OpenStage(ScreenManager::StateGame::PLAY);
    StageController::OnStageOpen();
}

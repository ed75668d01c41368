#include "gameplay/PlayController.h"

#include "data/Preference.h"

void PlayController::OnStageOpen() {
    StageController::OnStageOpen();
    GameStatus = Game_Status::START;
}

void PlayController::OnStageClose() {
    SavePlayData();
    StageController::OnStageClose();
}

void PlayController::OnApplicationPause(bool /*paused*/) { SavePlayData(); }

void PlayController::OnApplicationQuit() { SavePlayData(); }

void PlayController::SavePlayData() { Preference::Instance().SaveData(); }

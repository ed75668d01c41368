#pragma once
#include <cstdint>

#include "app/StageController.h"

// Controller of the play stage and hub of a run.
class PlayController : public StageController {
public:
    enum class Game_Status : int32_t { PLAYING = 0, PAUSE = 1, START = 2, GAMEOVER = 3, WAIT = 4 };

    Game_Status GameStatus = Game_Status::START;

    void OnStageOpen() override;
    void OnStageClose() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void SavePlayData();
};

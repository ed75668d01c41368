#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class StageController;
class PlayController;
class MainController;
class LoadController;

// Replaces the current stage by another and tells the stage controllers when they open and close.
class ScreenManager : public engine::Behaviour {
  public:
    enum class StateGame : int32_t { LOAD = 0, MAIN = 1, PLAY = 2 };
    using CallBack = std::function<void()>;

    static constexpr const char* MAIN_STAGE = "Main";
    static constexpr const char* PLAY_STAGE = "Play";

    engine::Ref<::PlayController> PlayController;
    engine::Ref<::MainController> MainController;
    engine::Ref<::LoadController> LoadController;  // set by the stage layout

    void OpenStage(StateGame stateGame) { OpenStage(stateGame, nullptr); }
    // Cancels a switch still in progress and starts a new one.
    void OpenStage(StateGame stateGame, CallBack callBack);

    StageController* currentStage() const;
    StateGame stateGame() const { return _stateGame; }

  private:
    engine::Routine SwitchStage(StateGame stateGame, CallBack callBack);

    engine::Ref<StageController> _currentStage;
    StateGame _stateGame = StateGame::LOAD;
};

#include "app/ScreenManager.h"

#include "app/MainController.h"
#include "app/StageController.h"
#include "engine/core/World.h"
#include "gameplay/PlayController.h"

StageController* ScreenManager::currentStage() const { return _currentStage.Get(); }

void ScreenManager::OpenStage(StateGame stateGame, CallBack callBack) {
    StopAllCoroutines();
    StartCoroutine(SwitchStage(stateGame, std::move(callBack)));
}

engine::Routine ScreenManager::SwitchStage(StateGame stateGame, CallBack callBack) {
    if (_currentStage) _currentStage->OnStageClose();
    _stateGame = stateGame;
    auto load = gameObject()->world().LoadStageAsync(stateGame == StateGame::MAIN ? MAIN_STAGE
                                                                                  : PLAY_STAGE);
    // Completion is noticed one frame after the load finished, once the new stage's objects
    // have had their first frame.
    for (;;) {
        const bool done = load->isDone;
        co_await engine::NextFrame();
        if (done) break;
    }
    if (stateGame == StateGame::PLAY) {
        PlayController = engine::FindObjectOfType<::PlayController>();
        _currentStage = PlayController.Get();
    } else if (stateGame == StateGame::MAIN) {
        MainController = engine::FindObjectOfType<::MainController>();
        _currentStage = MainController.Get();
    }
    if (callBack) callBack();
    if (_stateGame == stateGame && _currentStage) _currentStage->OnStageOpen();
}

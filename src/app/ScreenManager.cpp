#include "app/ScreenManager.h"

#include "app/MainController.h"
#include "app/StageController.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/PlayController.h"

StageController* ScreenManager::currentStage() const { return _currentStage.Get(); }

void ScreenManager::OpenStage(StateGame stateGame, CallBack callBack) {
    StopAllCoroutines();
    StartCoroutine(SwitchStage(stateGame, std::move(callBack)));
}

namespace {

// The window shows nothing new from the request until the new stage has been opened (the play
// stage's field appears a frame before its menu opens): the stage appears whole. Released when
// the switch routine ends or is stopped.
class FramesHeld {
  public:
    explicit FramesHeld(engine::RenderSystem& render) : _render(render) {
        _render.HoldFrames(true);
    }
    ~FramesHeld() { Release(); }
    FramesHeld(const FramesHeld&) = delete;
    FramesHeld& operator=(const FramesHeld&) = delete;
    void Release() {
        if (_held) _render.HoldFrames(false);
        _held = false;
    }

  private:
    engine::RenderSystem& _render;
    bool _held = true;
};

}  // namespace

engine::Routine ScreenManager::SwitchStage(StateGame stateGame, CallBack callBack) {
    FramesHeld held(gameObject()->world().System<engine::RenderSystem>());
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
    held.Release();  // this frame shows the opened stage
}

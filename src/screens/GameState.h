#pragma once
#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class RectTransform;
}

class PlayController;

// One full-screen layer of the play stage's interface (the main menu or the in-play HUD): a top
// bar that slides in from above the screen, a bottom bar that slides in from below and a centre
// area that fades in. Every panel is optional. The play controller opens and closes the states.
class GameState : public BaseController {
  public:
    engine::Ref<engine::ui::RectTransform> Top;
    engine::Ref<engine::ui::RectTransform> Bottom;
    // Carries a CanvasGroup when set: one alpha for its whole subtree.
    engine::Ref<engine::ui::RectTransform> Center;

    // The play stage's controller, searched once and kept until it is destroyed.
    static ::PlayController* PlayController();

    // Plays the "appear" sound, activates the state and slides/fades the panels in.
    virtual void Open();
    // Slides/fades the panels out; the state deactivates when the top bar is out.
    virtual void Close();

    // True once the first-frame set-up has run.
    bool IsSetUp() const { return _setUp; }
    // Seconds every transition lasts.
    float TransitionTime() const { return _timeM; }

  protected:
    // Runs the first-frame set-up.
    void Start() final;
    // The first-frame set-up: puts the panels in their hidden places. Overrides run this first.
    // It runs once, on the state's first active frame, or at the first Open if that comes
    // earlier, so the shown places are always read from the laid-out panels.
    virtual void FirstFrameSetUp();
    // The play controller's mode flag; false without a play controller.
    static bool InSurvivalMode();

  private:
    void EnsureSetUp();
    void KillTweens();

    static engine::Ref<::PlayController> _playController;
    // The bars' shown places, as anchored positions: the same on every screen shape.
    engine::Vec2 _topPos;
    engine::Vec2 _bottomPos;
    float _timeM = 0.3f;
    engine::Tween _tweenTop;
    engine::Tween _tweenBot;
    engine::Tween _tweenCenter;
    bool _setUp = false;
};

#include "screens/GameState.h"

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "gameplay/PlayController.h"

using engine::GameObject;
using engine::Ref;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

engine::Ref<PlayController> GameState::_playController;

PlayController* GameState::PlayController() {
    // Inactive objects count too: the play stage has one play controller, whatever its state.
    if (!_playController) _playController = engine::FindObjectOfType<::PlayController>(true);
    return _playController.Get();
}

bool GameState::InSurvivalMode() {
    ::PlayController* play = PlayController();
    return play && play->SurvivalMode;
}

void GameState::Start() { EnsureSetUp(); }

void GameState::EnsureSetUp() {
    if (_setUp) return;
    _setUp = true;
    FirstFrameSetUp();
}

void GameState::FirstFrameSetUp() {
    // Bring the rectangles up to date first: the shown places are the laid-out ones.
    if (RectTransform* top = Top.Get()) {
        top->Resolve();
        engine::Transform& t = top->transform();
        _topPos = t.localPosition();
        t.SetLocalPosition({_topPos.x, _topPos.y + top->height()});
        t.SetLocalZ(0.f);
    }
    if (RectTransform* bottom = Bottom.Get()) {
        bottom->Resolve();
        engine::Transform& t = bottom->transform();
        _bottomPos = t.localPosition();
        t.SetLocalPosition({_bottomPos.x, _bottomPos.y - bottom->height()});
    }
    if (RectTransform* center = Center.Get())
        if (CanvasGroup* group = center->canvasGroup()) group->SetAlpha(0.f);
}

void GameState::KillTweens() {
    _tweenTop.Kill();
    _tweenBot.Kill();
    _tweenCenter.Kill();
}

void GameState::Open() {
    EnsureSetUp();
    if (::AudioController* audio = GameController::AudioController.Get())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::APPEAR);
    KillTweens();
    gameObject()->SetActive(true);
    if (RectTransform* top = Top.Get())
        _tweenTop = engine::Tweens::LocalMoveY(top->transform(), _topPos.y, _timeM)
                        .SetEase(engine::Ease::OutQuad);
    if (RectTransform* bottom = Bottom.Get())
        _tweenBot = engine::Tweens::LocalMoveY(bottom->transform(), _bottomPos.y, _timeM)
                        .SetEase(engine::Ease::OutQuad);
    if (RectTransform* center = Center.Get())
        if (CanvasGroup* group = center->canvasGroup())
            _tweenCenter = engine::ui::UITweens::Fade(*group, 1.f, _timeM);
}

void GameState::Close() {
    KillTweens();
    if (RectTransform* top = Top.Get()) {
        Ref<GameObject> self(gameObject());
        _tweenTop = engine::Tweens::LocalMoveY(top->transform(), _topPos.y + top->height(), _timeM)
                        .SetEase(engine::Ease::OutQuad)
                        .OnComplete([self] {
                            if (self) self->SetActive(false);
                        });
    }
    if (RectTransform* bottom = Bottom.Get())
        _tweenBot =
            engine::Tweens::LocalMoveY(bottom->transform(), _bottomPos.y - bottom->height(), _timeM)
                .SetEase(engine::Ease::OutQuad);
    if (RectTransform* center = Center.Get())
        if (CanvasGroup* group = center->canvasGroup())
            _tweenCenter = engine::ui::UITweens::Fade(*group, 0.f, _timeM);
}

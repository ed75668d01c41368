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
    // The shown places are kept relative to the bars' anchors, so that they stay on the screen's
    // edges whatever shape the screen takes later, open or closed.
    if (RectTransform* top = Top.Get()) {
        top->Resolve();
        _topPos = top->anchoredPosition();
        top->SetAnchoredY(_topPos.y + top->height());
        top->transform().SetLocalZ(0.f);
    }
    if (RectTransform* bottom = Bottom.Get()) {
        bottom->Resolve();
        _bottomPos = bottom->anchoredPosition();
        bottom->SetAnchoredY(_bottomPos.y - bottom->height());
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
        _tweenTop = engine::ui::UITweens::AnchorPosY(*top, _topPos.y, _timeM)
                        .SetEase(engine::Ease::OutQuad);
    if (RectTransform* bottom = Bottom.Get())
        _tweenBot = engine::ui::UITweens::AnchorPosY(*bottom, _bottomPos.y, _timeM)
                        .SetEase(engine::Ease::OutQuad);
    if (RectTransform* center = Center.Get())
        if (CanvasGroup* group = center->canvasGroup())
            _tweenCenter = engine::ui::UITweens::Fade(*group, 1.f, _timeM);
}

void GameState::Close() {
    KillTweens();
    if (RectTransform* top = Top.Get()) {
        Ref<GameObject> self(gameObject());
        _tweenTop = engine::ui::UITweens::AnchorPosY(*top, _topPos.y + top->height(), _timeM)
                        .SetEase(engine::Ease::OutQuad)
                        .OnComplete([self] {
                            if (self) self->SetActive(false);
                        });
    }
    if (RectTransform* bottom = Bottom.Get())
        _tweenBot =
            engine::ui::UITweens::AnchorPosY(*bottom, _bottomPos.y - bottom->height(), _timeM)
                .SetEase(engine::Ease::OutQuad);
    if (RectTransform* center = Center.Get())
        if (CanvasGroup* group = center->canvasGroup())
            _tweenCenter = engine::ui::UITweens::Fade(*group, 0.f, _timeM);
}

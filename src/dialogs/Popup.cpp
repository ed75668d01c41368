#include "dialogs/Popup.h"

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "gameplay/PlayController.h"
#include "screens/GameState.h"
#include "screens/MenuUI.h"

using engine::ui::RectTransform;
namespace UITweens = engine::ui::UITweens;

void Popup::Awake() {
    if (BackgroundBlur) _blurColor = BackgroundBlur->color();
}

float Popup::Width() const {
    const RectTransform* own = RectTransform::Of(gameObject());
    return own ? own->width() : 0.f;
}

float Popup::GroupWidth() const { return Group ? Group->width() : 0.f; }

void Popup::SetInteractable(bool on) {
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->SetInteractable(on);
}

bool Popup::IsOpen() const { return gameObject()->activeSelf() && !_closing; }

void Popup::Show() {
    ++_showCount;
    transform().SetAsLastSibling();
    _backgroundBlurTweener.Kill();
    gameObject()->SetActive(true);
    _closing = false;
    SetInteractable(true);

    if (BackgroundBlur) {
        engine::Color clear = _blurColor;
        clear.a = 0.f;
        BackgroundBlur->SetColor(clear);
        _backgroundBlurTweener = UITweens::Fade(*BackgroundBlur, _blurColor.a, _timeOpen)
                                     .SetUpdate(true)
                                     .OnComplete([this] { OnShowComplete(); });
    } else {
        _backgroundBlurTweener =
            engine::Tweens::DelayedCall(_timeOpen, [this] { OnShowComplete(); })
                .SetTarget(gameObject())
                .SetUpdate(true);
    }

    _groupTweener.Kill();
    if (Group) {
        const float offscreen = Width() / 2.f + GroupWidth() / 2.f;
        Group->SetAnchoredPosition({-offscreen, 0.f});
        _groupTweener = UITweens::AnchorPosX(*Group, 0.f, _timeOpen)
                            .SetEase(engine::Ease::OutBack)
                            .SetUpdate(true);
    }
}

void Popup::Hide() {
    _backgroundBlurTweener.Kill();
    _closing = true;
    // A closing dialog takes presses (they never reach what lies behind) but acts on none.
    SetInteractable(false);

    _groupTweener.Kill();
    auto deactivate = [this] {
        _closing = false;
        gameObject()->SetActive(false);
    };
    if (Group) {
        const float offscreen = Width() / 2.f + GroupWidth() / 2.f;
        _groupTweener = UITweens::AnchorPosX(*Group, offscreen, _timeClose)
                            .SetUpdate(true)
                            .OnComplete(deactivate);
    } else {
        _groupTweener = engine::Tweens::DelayedCall(_timeClose, deactivate)
                            .SetTarget(gameObject())
                            .SetUpdate(true);
    }
    if (BackgroundBlur)
        _backgroundBlurTweener = UITweens::Fade(*BackgroundBlur, 0.f, _timeClose).SetUpdate(true);
}

void Popup::StopAllTweens() { _backgroundBlurTweener.Kill(); }

::PlayController* Popup::PlayController() {
    if (GameController::ScreenManager && GameController::ScreenManager->PlayController)
        return GameController::ScreenManager->PlayController.Get();
    return GameState::PlayController();
}

::MenuUI* Popup::MenuUI() {
    ::PlayController* play = PlayController();
    return play ? play->MenuUI.Get() : nullptr;
}

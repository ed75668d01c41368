#include "screens/ModeGame.h"

#include "data/Preference.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "gameplay/PlayController.h"
#include "screens/MenuUI.h"

using engine::ui::RectTransform;
namespace UITweens = engine::ui::UITweens;

void ModeGame::Start() {
    if (_wired || !Button) return;
    _wired = true;
    engine::Ref<ModeGame> self(this);
    Button->onClick.AddListener([self] {
        if (self) self->OnButton();
    });
}

float ModeGame::Outside(const RectTransform* card) const {
    const float window = RectMask ? RectMask->width() : 0.f;
    return window * 0.5f + (card ? card->width() * 0.5f : 0.f);
}

engine::Tween ModeGame::Slide(RectTransform* card, float x, bool hideAtEnd) {
    if (!card) return {};
    engine::Tween tween = UITweens::AnchorPosX(*card, x, 0.2f);
    if (hideAtEnd) {
        engine::Ref<engine::GameObject> go(card->gameObject());
        tween.OnComplete([go] {
            if (go) go->SetActive(false);
        });
    }
    return tween;
}

void ModeGame::SetModeGame(int type) {
    _tweenCha.Kill();
    _tweenSur.Kill();
    _tweenDis.Kill();
    auto activate = [](RectTransform* card, bool on) {
        if (card) card->gameObject()->SetActive(on);
    };
    if (type == 1) {
        activate(GoChalenger.Get(), true);
        _tweenCha = Slide(GoChalenger.Get(), 0.f, false);
        _tweenSur = Slide(GoSurvival.Get(), Outside(GoSurvival.Get()), true);
        _tweenDis = Slide(GoSurvivalDisable.Get(), Outside(GoSurvivalDisable.Get()), true);
    } else if (type == 2) {
        activate(GoSurvivalDisable.Get(), true);
        activate(GoSurvival.Get(), false);
        _tweenDis = Slide(GoSurvivalDisable.Get(), 0.f, false);
        _tweenCha = Slide(GoChalenger.Get(), -Outside(GoChalenger.Get()), true);
    } else {
        activate(GoSurvival.Get(), true);
        activate(GoSurvivalDisable.Get(), false);
        _tweenSur = Slide(GoSurvival.Get(), 0.f, false);
        _tweenCha = Slide(GoChalenger.Get(), -Outside(GoSurvival.Get()), true);
    }
    if (PlayController && PlayController->MenuUI) PlayController->MenuUI->SetLevelPanels();
}

void ModeGame::OnButton() {
    if (!PlayController) return;
    DataGame& data = Preference::Instance().DataGame;
    if (PlayController->SurvivalMode) {
        PlayController->SurvivalMode = false;
        SetModeGame(1);
    } else if (data.CurrentLevel > 8) {
        PlayController->SurvivalMode = true;
        data.FirstChangeMode = false;
        CheckFocus();
        SetModeGame(3);
    } else {
        SetModeGame(2);
        _sequence.Kill();
        engine::Ref<ModeGame> self(this);
        _sequence = engine::Tweens::NewSequence().AppendInterval(1.f).AppendCallback([self] {
            if (self) self->SetModeGame(1);
        });
    }
}

void ModeGame::CheckFocus() {
    _tweenFade1.Kill();
    _tweenFade2.Kill();
    for (engine::ui::Image* arrow : {NextMode.Get(), PreMode.Get()})
        if (arrow) arrow->SetColor(engine::Color::White());
    const DataGame& data = Preference::Instance().DataGame;
    if (!data.FirstChangeMode || data.CurrentLevel <= 8) return;
    if (NextMode)
        _tweenFade1 = UITweens::Fade(*NextMode, 0.1f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    if (PreMode)
        _tweenFade2 = UITweens::Fade(*PreMode, 0.1f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

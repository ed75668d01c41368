#include "screens/AdditionButton.h"

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "screens/EffectButton.h"

using engine::ui::PointerEventData;
using engine::ui::PointerEventType;

void AdditionButton::Awake() {
    _awake = true;
    ApplyEffectType();
}

void AdditionButton::ApplyEffectType() {
    if (!_awake) return;  // Awake wires it, with the type set by then
    const bool click = EffectType == EFFECT_TYPE::NOEFF;
    if (click ? _clickListener >= 0 : static_cast<bool>(trigger)) return;  // wired so already
    Unwire();
    if (EffectType == EFFECT_TYPE::NOEFF)
        WireClick();
    else
        WirePress();
}

void AdditionButton::WireClick() {
    if (auto* button = GetComponent<engine::ui::Button>())
        _clickListener = button->onClick.AddListener([] { PlayClick(); });
}

void AdditionButton::WirePress() {
    engine::Ref<AdditionButton> self(this);
    trigger = gameObject()->AddComponent<engine::ui::EventTrigger>();
    trigger->AddListener(PointerEventType::PointerDown, [self](PointerEventData&) {
        if (self) self->EffectOnDown();
    });
    trigger->AddListener(PointerEventType::PointerUp, [self](PointerEventData&) {
        if (self) self->EffectOnExit();
    });
}

void AdditionButton::Unwire() {
    if (_clickListener >= 0) {
        if (auto* button = GetComponent<engine::ui::Button>())
            button->onClick.RemoveListener(_clickListener);
        _clickListener = -1;
    }
    if (trigger) {
        trigger->RemoveAllListeners();
        engine::Destroy(trigger.Get());
        trigger = nullptr;
    }
}

void AdditionButton::PlayClick() {
    if (::AudioController* audio = GameController::AudioController.Get())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::EFFECT_CLICK);
}

void AdditionButton::ScaleTo(float scale) {
    _scaleTween.Kill();
    // On the real clock: buttons answer while a run is frozen too.
    _scaleTween = engine::Tweens::Scale(transform(), scale, SCALE_TIME).SetUpdate(true);
}

void AdditionButton::EffectOnDown() {
    PlayClick();
    ScaleTo(PRESSED_SCALE);

    const char* ring = nullptr;
    if (EffectType == EFFECT_TYPE::CIRCLE) ring = DATA_RESOURCES::PREFAB::CIRCLE_BUTTON_EFFECT;
    if (EffectType == EFFECT_TYPE::RECTANGLE) ring = DATA_RESOURCES::PREFAB::REC_BUTTON_EFFECT;
    if (!ring) return;
    EffectButton* effect = InstantiatePrefab<EffectButton>(ring);
    if (!effect) return;
    effect->transform().SetParent(&transform(), false);
    effect->StartEff(GetComponent<engine::ui::Image>());
}

void AdditionButton::EffectOnExit() { ScaleTo(1.f); }

#include "screens/RefuseShake.h"

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void RefuseShake::Refuse(engine::Behaviour* button) {
    if (!button) return;
    engine::GameObject* go = button->gameObject();
    auto* shake = go->GetComponent<RefuseShake>();
    if (!shake) shake = go->AddComponent<RefuseShake>();
    shake->Play();
}

void RefuseShake::Play() {
    // Back to the rest place first, so that quick taps never walk the button away.
    if (_shake.IsActive()) _shake.Complete();
    _shake = engine::Tweens::PunchPosition(transform(), {kStrength, 0.f}, kDuration, 14, 0.6f);
    if (GameController::AudioController)
        GameController::AudioController->PlayOneShot(DATA_RESOURCES::AUDIO::REFUSE);
}

/*
 * Runs a dropped bomb from its first contact to its return to the pool. A hit on the floor or the
 * cannon starts a fade, and the end of that fade calls Despawwn; the effect, camera shake and
 * sound start at the contact itself. Since the object is reused, Despawwn has to undo what the
 * explosion changed.
 */
#include "bosses/BombBoss.h"

#include <algorithm>

#include "app/GameController.h"
#include "app/TavikPool.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"

namespace Tweens = engine::Tweens;

void BombBoss::OnEnable() { _explosions = 0; }

void BombBoss::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || !gameObject()->activeInHierarchy()) return;
    if (!other->CompareTag("ground") && !other->CompareTag("canon")) return;
    ++_explosions;
    // A bounce restarts the fade and so puts off the return: a second contact 0.15 s after the
    // first means despawning at 0.35 s, not 0.2 s.
    _tween.Kill();
    if (engine::SpriteRenderer* sprite = SpriteRenderer.Get()) {
        _tween = Tweens::Fade([sprite] { return sprite->color; },
                              [sprite](engine::Color c) { sprite->color = c; }, 0.f, 0.2f)
                     .SetTarget(sprite->gameObject())
                     .OnComplete([this] { Despawwn(); });
    } else {
        // With no sprite there is nothing to fade, so the bomb goes back at once.
        Despawwn();
    }
    FrameGame* field = gameObject()->GetComponentInParent<FrameGame>();
    ::PlayController* pc = field ? field->PlayController.Get() : nullptr;
    if (pc && pc->EffectController)
        pc->EffectController->StartBombEff(
            BombEff ? BombEff->transform().position() : transform().position(), BombEffect);
    if (engine::Camera* camera = engine::Camera::main())
        Tweens::ShakePosition(camera->transform(), 0.2f, 0.06f, 10, 90.f, true);
    if (GameController::AudioController)
        GameController::AudioController->PlayOneShot(DATA_RESOURCES::AUDIO::BOMB);
}

void BombBoss::Despawwn() {
    FrameGame* field = gameObject()->GetComponentInParent<FrameGame>();
    TavikPool::Despawn(gameObject());
    _tween.Kill();
    // The fade leaves alpha at 0, and a reused bomb would be invisible. The tween is killed first
    // so that it cannot write over this colour.
    if (SpriteRenderer) SpriteRenderer->color = engine::Color::White();
    if (!field) return;
    auto& list = field->BombBosss;
    // A reused bomb is added to the list again when dropped, so its old entry must go or it would
    // be listed twice.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const engine::Ref<BombBoss>& b) { return b.Get() == this; }),
               list.end());
}

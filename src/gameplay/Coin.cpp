#include "gameplay/Coin.h"

#include <algorithm>
#include <string>

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "data/Preference.h"
#include "effects/EffectController.h"
#include "effects/TextCoin.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/util/Random.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"

namespace {
// The four pictures, looked up once: "Images/GamePlay/" and the picture's name.
const engine::Sprite* CoinSprite(const char* name) {
    static const engine::Sprite* cache[4] = {};
    static const char* names[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (names[i] == name) return cache[i];
        if (!names[i]) {
            names[i] = name;
            cache[i] = engine::Sprites::Get(std::string("Images/GamePlay/") + name);
            return cache[i];
        }
    }
    return engine::Sprites::Get(std::string("Images/GamePlay/") + name);
}
}  // namespace

void Coin::InitCoin(int value, engine::Vec2 position, float size, FrameGame* frameGame) {
    transform().SetPosition(position);
    _coinValue = value;
    _size = size;
    const float r = CircleCollider2D ? CircleCollider2D->radius() : 0.5f;
    transform().SetLocalScale(size / r);
    const int fx = engine::Random::Range(-200, 200);
    const int fy = engine::Random::Range(0, 200);
    if (Rigidbody2D) Rigidbody2D->AddForce({static_cast<float>(fx), static_cast<float>(fy)});
    _frameGame = frameGame;
    if (SpriteRenderer) SpriteRenderer->sprite = CoinSprite(_sprite[engine::Random::Range(0, 4)]);
}

void Coin::OnTriggerEnter2D(engine::Collider2D* other) {
    // A coin the field has already removed (a run that ended) is no longer there to collect.
    if (_collected || gameObject()->destroying() || !other ||
        !other->gameObject()->CompareTag("canon"))
        return;
    _collected = true;
    Preference::Instance().Wallet.Credit(_coinValue);
    PlayController* pc = _frameGame ? _frameGame->PlayController.Get() : nullptr;
    if (pc) pc->CurrentCoin += _coinValue;
    if (TextCoin* text = InstantiatePrefab<TextCoin>(DATA_RESOURCES::PREFAB::TEXT_COIN)) {
        // Under the effects' node, so that a run's end clears it with the other effects.
        engine::Transform* parent = transform().parent();
        if (pc && pc->EffectController) parent = &pc->EffectController->transform();
        text->transform().SetParent(parent, true);
        text->StartEffect(_coinValue, transform().position(), _size, transform().localScale().x);
    }
    engine::Destroy(gameObject());
    if (_frameGame) {
        auto& coins = _frameGame->Coins;
        auto it = std::find_if(coins.begin(), coins.end(),
                               [this](const engine::Ref<Coin>& c) { return c.Get() == this; });
        if (it != coins.end()) coins.erase(it);
    }
    if (GameController::AudioController)
        GameController::AudioController->PlayOneShot(DATA_RESOURCES::AUDIO::COIN_COLLECT);
}

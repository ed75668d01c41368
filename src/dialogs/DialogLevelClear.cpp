#include "dialogs/DialogLevelClear.h"

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "data/GameColor.h"
#include "data/Preference.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogRateUs.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "gameplay/PlayController.h"
#include "screens/ScreenText.h"

using engine::Ease;
using engine::Random;
namespace Tweens = engine::Tweens;

namespace {

DataGame& Data() { return Preference::Instance().DataGame; }

}  // namespace

void DialogLevelClear::Start() {
    if (ButtonContinue) ButtonContinue->onClick.AddListener([this] { Continue(); });
}

void DialogLevelClear::Show() {
    const DataGame& data = Data();
    _coinBonus = static_cast<int>(data.FirePower * 50.f);
    Popup::Show();
    // A flip cut short by an earlier closing must not leave the number off centre.
    _sequence.Kill();
    if (TextLevel) {
        engine::Transform& t = TextLevel->transform();
        t.SetLocalPosition({0.f, t.localPosition().y});
    }
    ScreenText::SetNumber(TextLevel.Get(), "", data.CurrentLevel);
    ScreenText::SetNumber(TextCoinBonus.Get(), "", _coinBonus);
    RainConfetti();
}

void DialogLevelClear::RainConfetti() {
    engine::GameObject* layer = gameObject()->parent();
    const engine::ui::RectTransform* area = layer ? engine::ui::RectTransform::Of(layer) : nullptr;
    if (!area || !Firework) return;
    const engine::Rect r = area->rect();
    const float top = r.y + r.height + 20.f;
    const float bottom = r.y - 20.f;
    constexpr int kColors = static_cast<int>(GameColor::GAME_COLOR.size());
    for (int i = 0; i < kConfettiCount; ++i) {
        engine::ui::Image* piece = CreateImage(Firework, layer);
        piece->SetRaycastTarget(false);
        piece->rectTransform()->SetSizeDelta(piece->nativeSize() * kConfettiSize);
        piece->SetColor(GameColor::GAME_COLOR[static_cast<size_t>(Random::Range(0, kColors))]);
        engine::Transform& t = piece->transform();
        t.SetLocalRotation(static_cast<float>(Random::Range(0, 360)));
        const float sx = Random::Range(0.5f, 1.f);
        const float sy = Random::Range(0.3f, 1.f);
        t.SetLocalScale({sx, sy});
        t.SetLocalPosition({Random::Range(-r.width / 2.f, r.width / 2.f), top});
        engine::GameObject* go = piece->gameObject();
        go->SetActive(false);

        const float duration = Random::Range(0.8f, 1.6f);
        const float delay = Random::Range(0.f, 1.f);
        engine::Ref<engine::GameObject> self(go);
        Tweens::LocalRotate(t, static_cast<float>(Random::Range(0, 360)), duration,
                            engine::RotateMode::Fast)
            .SetEase(Ease::Linear)
            .SetDelay(delay)
            .OnStart([self] {
                if (self) self->SetActive(true);
            });
        Tweens::LocalMoveY(t, bottom, duration)
            .SetEase(Ease::Linear)
            .SetDelay(delay)
            .OnComplete([self] {
                if (self) engine::Destroy(self.Get());
            });
    }
}

void DialogLevelClear::OnShowComplete() {
    Popup::OnShowComplete();
    _sequence.Kill();
    if (TextLevel) {
        engine::Transform& t = TextLevel->transform();
        engine::Ref<engine::ui::Text> text = TextLevel;
        _sequence = Tweens::NewSequence()
                        .AppendInterval(0.2f)
                        .Append(Tweens::LocalMoveX(t, -60.f, 0.2f).SetEase(Ease::Linear))
                        .AppendCallback([text] {
                            if (!text) return;
                            engine::Transform& moved = text->transform();
                            moved.SetLocalPosition({60.f, moved.localPosition().y});
                            ScreenText::SetNumber(text.Get(), "",
                                                  static_cast<int64_t>(Data().CurrentLevel) + 1);
                        })
                        .AppendInterval(0.1f)
                        .Append(Tweens::LocalMoveX(t, 0.f, 0.2f).SetEase(Ease::Linear))
                        .SetTarget(TextLevel->gameObject());
    }
    Preference::Instance().Wallet.Credit(_coinBonus);
    // The bonus is written as it is paid.
    Preference::Instance().SaveData();
    if (AudioController* audio = GameController::AudioController.Get())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::COIN_FLY);
}

void DialogLevelClear::Continue() {
    Hide();
    if (::PlayController* play = PlayController()) {
        const int backgrounds = static_cast<int>(play->BackgroundPrefabs.size());
        if (backgrounds > 0) play->SetBackground(Random::Range(0, backgrounds));
        play->SetGameStatus(::PlayController::Game_Status::START);
    }
    DataGame& data = Data();
    if (!data.RateUs && data.CurrentLevel == 7) {
        data.RateUs = true;
        Preference::Instance().SaveData();
        if (DialogManager* dialogs = GameController::DialogManager.Get())
            dialogs->DialogRateUs()->Show();
    }
}

void DialogLevelClear::OnBackPressed() { Continue(); }

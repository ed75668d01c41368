#include "dialogs/DialogDailyMission.h"

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "data/FormatUtil.h"
#include "data/Preference.h"
#include "data/Saturating.h"
#include "dialogs/MissionItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "engine/util/Random.h"
#include "screens/MenuUI.h"
#include "services/AnalyticsController.h"

using engine::Color;
using engine::ui::Button;
using engine::ui::Image;

namespace {

DataGame& Data() { return Preference::Instance().DataGame; }

constexpr Color kDisabled{0.5f, 0.5f, 0.5f, 1.f};
constexpr int kBurstCoins = 10;

void ShowEnabled(Button* button, bool on) {
    if (!button) return;
    if (auto* group = button->GetComponent<engine::ui::CanvasGroup>())
        group->SetAlpha(on ? 1.f : 0.6f);
    if (auto* image = button->GetComponent<Image>())
        image->SetColor(on ? Color::White() : kDisabled);
}

bool Enabled(const Button* button) {
    if (!button || !button->gameObject()->activeSelf()) return false;
    const auto* group = button->GetComponent<engine::ui::CanvasGroup>();
    return !group || group->alpha() >= 1.f;
}

void SetLabel(Button* button, int coins) {
    if (!button) return;
    if (auto* text = button->gameObject()->GetComponentInChildren<engine::ui::Text>(true))
        text->SetText(FormatUtil::FormatMoney(coins));
}

engine::Vec2 WorldPosition(const Button* button) { return button->transform().position(); }

}  // namespace

int DialogDailyMission::Counter(const DataGame& data, int row) {
    switch (row) {
        case 0:
            return data.NumBallShoot;
        case 1:
            return data.NumUpgradeSpeed;
        case 2:
            return data.NumPlay;
        case 3:
            return data.NumBossKill;
        default:
            return 0;
    }
}

bool DialogDailyMission::Collected(const DataGame& data, int row) {
    return row >= 0 && static_cast<size_t>(row) < data.DoneMi.size() &&
           data.DoneMi[static_cast<size_t>(row)];
}

int DialogDailyMission::CollectedCount(const DataGame& data) {
    int n = 0;
    for (int row = 0; row < kMissions; ++row) n += Collected(data, row) ? 1 : 0;
    return n;
}

bool DialogDailyMission::AnythingToCollect(const DataGame& data) {
    for (int row = 0; row < kMissions; ++row)
        if (Counter(data, row) >= kTargets[static_cast<size_t>(row)] && !Collected(data, row))
            return true;
    const int n = CollectedCount(data);
    return (n >= 2 && !data.DoneMi2) || (n == kMissions && !data.DoneMi4);
}

void DialogDailyMission::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { Hide(); });
    for (size_t i = 0; i < MissionItems.size(); ++i) {
        MissionItem* item = MissionItems[i].Get();
        const int row = static_cast<int>(i);
        if (item && item->ButtonCollect)
            item->ButtonCollect->onClick.AddListener([this, row] { CollectMission(row); });
    }
    if (Button2) Button2->onClick.AddListener([this] { CollectChest2(); });
    if (Button4) Button4->onClick.AddListener([this] { CollectChest4(); });
}

void DialogDailyMission::Show() {
    Popup::Show();
    Refresh();
    if (AnalyticsController* analytics = GameController::AnalyticsController.Get())
        analytics->LogEvent("click_daily_mission");
}

void DialogDailyMission::Refresh() {
    const DataGame& data = Data();
    // Rewards grow with the power upgrade's price: 20, 40 and 80 coins at the start.
    const int64_t a = static_cast<int>(data.CoinUpgradePower) / 10 * 5;
    _reward = Saturating::ToInt(2 * a);
    _reward2Day = Saturating::ToInt(4 * a);
    _reward4Day = Saturating::ToInt(8 * a);
    for (size_t i = 0; i < MissionItems.size() && i < kMissions; ++i) {
        MissionItem* item = MissionItems[i].Get();
        if (!item) continue;
        const int row = static_cast<int>(i);
        item->SetValue(Counter(data, row), Collected(data, row));
        SetLabel(item->ButtonCollect.Get(), _reward);
    }
    SetLabel(Button2.Get(), _reward2Day);
    SetLabel(Button4.Get(), _reward4Day);
    CheckDone();
}

void DialogDailyMission::CheckDone() {
    const DataGame& data = Data();
    const int n = CollectedCount(data);
    ShowEnabled(Button2.Get(), n >= 2);
    ShowEnabled(Button4.Get(), n == kMissions);
    for (size_t i = 0; i < ImageStep.size(); ++i)
        if (ImageStep[i]) ImageStep[i]->SetColor(static_cast<int>(i) < n ? ColorGreen : ColorBlack);
    if (Button2) Button2->gameObject()->SetActive(!data.DoneMi2);
    if (Button4) Button4->gameObject()->SetActive(!data.DoneMi4);
}

void DialogDailyMission::CollectMission(int row) {
    if (row < 0 || row >= kMissions || static_cast<size_t>(row) >= MissionItems.size()) return;
    MissionItem* item = MissionItems[static_cast<size_t>(row)].Get();
    if (!IsOpen() || !item || !item->CollectEnabled()) return;
    DataGame& data = Data();
    // The record decides, not only the row: a new day may have reset the missions meanwhile.
    if (Counter(data, row) < kTargets[static_cast<size_t>(row)] || Collected(data, row)) {
        Refresh();
        return;
    }
    if (data.DoneMi.size() < kMissions) data.DoneMi.resize(kMissions, false);
    data.DoneMi[static_cast<size_t>(row)] = true;
    item->ButtonCollect->gameObject()->SetActive(false);
    if (item->GoDone) item->GoDone->SetActive(true);
    CheckDone();
    Paid(_reward, WorldPosition(item->ButtonCollect.Get()));
}

void DialogDailyMission::CollectChest2() { CollectChest(Button2, Data().DoneMi2, _reward2Day); }
void DialogDailyMission::CollectChest4() { CollectChest(Button4, Data().DoneMi4, _reward4Day); }

void DialogDailyMission::CollectChest(const engine::Ref<Button>& chest, bool& flag, int coins) {
    if (!IsOpen() || !Enabled(chest.Get()) || flag) return;
    const int needed = &flag == &Data().DoneMi2 ? 2 : kMissions;
    if (CollectedCount(Data()) < needed) {
        Refresh();
        return;
    }
    flag = true;
    chest->gameObject()->SetActive(false);
    Paid(coins, WorldPosition(chest.Get()));
}

void DialogDailyMission::Paid(int coins, engine::Vec2 from) {
    Preference::Instance().Wallet.Credit(coins);
    Preference::Instance().SaveData();
    StartCoinEffect(from);
    if (::MenuUI* menu = MenuUI()) menu->UpdateMission();
}

void DialogDailyMission::StartCoinEffect(engine::Vec2 position) {
    if (::MenuUI* menu = MenuUI()) menu->UpgradePrice();
    if (AudioController* audio = GameController::AudioController.Get())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::COIN_FLY);
    if (SpriteCoins.empty()) return;
    for (int i = 0; i < kBurstCoins; ++i) {
        const engine::Sprite* sprite = SpriteCoins[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(SpriteCoins.size())))];
        Image* coin = CreateImage(sprite, gameObject());
        coin->SetRaycastTarget(false);
        engine::Transform& t = coin->transform();
        t.SetPosition(position);
        t.SetLocalScale(0.85f);
        auto* rect = engine::ui::RectTransform::Of(coin->gameObject());
        const float time = engine::Random::Range(0.4f, 0.6f);
        const engine::Vec2 from = rect ? rect->anchoredPosition() : engine::Vec2{};
        const engine::Vec2 to =
            from + engine::Vec2{static_cast<float>(engine::Random::Range(-50, 50)),
                                static_cast<float>(engine::Random::Range(-20, 150))};
        const float turn = static_cast<float>(engine::Random::Range(0, 360));
        engine::Ref<Image> ref(coin);
        engine::Tweens::NewSequence()
            .AppendCallback([ref, rect, to, turn, time] {
                if (!ref) return;
                engine::Tweens::LocalRotate(ref->transform(), turn, time)
                    .SetEase(engine::Ease::Linear);
                if (rect)
                    engine::ui::UITweens::AnchorPos(*rect, to, time).SetEase(engine::Ease::Linear);
                engine::ui::UITweens::Fade(*ref, 0.3f, time).SetEase(engine::Ease::Linear);
            })
            .AppendInterval(time * 2.f / 3.f)
            .Append(engine::ui::UITweens::Fade(*coin, 0.f, 0.2f).SetEase(engine::Ease::Linear))
            .OnComplete([ref] {
                if (ref) engine::Destroy(ref->gameObject());
            })
            .SetUpdate(true);
    }
}

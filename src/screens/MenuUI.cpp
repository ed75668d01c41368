#include "screens/MenuUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "data/FormatUtil.h"
#include "data/Preference.h"
#include "data/RecordRanges.h"
#include "data/Saturating.h"
#include "dialogs/DialogDailyMission.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogSetting.h"
#include "dialogs/Toast.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "gameplay/PlayController.h"
#include "screens/ModeGame.h"
#include "screens/RefuseShake.h"
#include "screens/ScreenText.h"
#include "services/AnalyticsController.h"
#include "services/GooglePlayServiceManager.h"
#include "shop/DialogShopCanon.h"
#include "weapons/Canon.h"

using engine::Color;
using engine::Ref;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

DataGame& Data() { return Preference::Instance().DataGame; }

::Wallet& Coins() { return Preference::Instance().Wallet; }

// Each purchase raises its price by a tenth, in single precision: the product is rounded to a
// float before the sum (kept in memory so no fused multiply-add skips that rounding), so the
// sequence is the same on every platform. It stops at the top price, where it still converts
// to an int.
float NextPrice(float price) {
    const volatile float raise = price * 0.1f;
    return std::min(price + raise, RecordRanges::MAX_PRICE);
}

void PlayOneShot(const char* clip) {
    if (AudioController* audio = GameController::AudioController.Get()) audio->PlayOneShot(clip);
}

}  // namespace

void MenuUI::FirstFrameSetUp() {
    GameState::FirstFrameSetUp();
    // Whoever changes the balance, the prices and the missions mark follow it.
    _walletListener = Coins().AddListener([this] {
        UpgradePrice();
        UpdateMission();
    });
    if (ButonUpgradeSpeed) ButonUpgradeSpeed->onClick.AddListener([this] { UpgradeSpeed(); });
    if (ButtonUpgradePower) ButtonUpgradePower->onClick.AddListener([this] { UpgradePower(); });
    if (ButtonShopCanon)
        ButtonShopCanon->onClick.AddListener([] {
            if (GameController::DialogManager)
                if (::DialogShopCanon* shop = GameController::DialogManager->DialogShopCanon())
                    shop->Show();
        });
    if (ButtonSetting)
        ButtonSetting->onClick.AddListener([] {
            if (DialogManager* dialogs = GameController::DialogManager.Get())
                dialogs->DialogSetting()->Show();
        });
    if (ButtonDailyMission)
        ButtonDailyMission->onClick.AddListener([] {
            if (DialogManager* dialogs = GameController::DialogManager.Get())
                dialogs->DialogDailyMission()->Show();
        });
    UpgradePrice();
    if (ButtonRank) {
        ButtonRank->onClick.AddListener([this] { ShowLeaderBoard(); });
        ButtonRank->gameObject()->SetActive(true);
    }
    if (ImageArrow) {
        RectTransform::Of(ImageArrow->gameObject())->Resolve();
        _arrowY = ImageArrow->transform().localPosition().y;
    }
}

void MenuUI::OnDestroy() {
    ::Wallet& wallet = Coins();
    wallet.RemoveListener(_walletListener);
    wallet.LandAll();
    GameState::OnDestroy();
}

void MenuUI::Open() {
    GameState::Open();
    SetLevelPanels();
    const DataGame& data = Data();
    const int64_t levelShown = static_cast<int64_t>(data.CurrentLevel) + 1;
    if (ModeGame) {
        ModeGame->gameObject()->SetActive(data.CurrentLevel > 6);
        ModeGame->CheckFocus();
    }
    ScreenText::SetNumber(TextLevel.Get(), "Lv ", levelShown);
    if (ModeGame) ScreenText::SetNumber(ModeGame->TextLevel.Get(), "Lv ", levelShown);
    const std::string best = FormatUtil::FormatHighScore(data.HighScore);
    if (TextHighScore) TextHighScore->SetText(best);
    if (ModeGame && ModeGame->TextHighScore) ModeGame->TextHighScore->SetText(best);
    UpgradePrice();
    if (::PlayController* play = PlayController(); play && play->Tutorial) {
        play->Tutorial = false;
        ShowTutorial();
    }
    UpdateMission();
}

void MenuUI::SetLevelPanels() {
    const bool survival = InSurvivalMode();
    ScreenText::SetParentActive(TextLevel, !survival);
    ScreenText::SetParentActive(TextHighScore, survival);
}

void MenuUI::Update() {
    const DataGame& data = Data();
    if (data.FireSpeed != _shownFireSpeed) {
        _shownFireSpeed = data.FireSpeed;
        ScreenText::SetNumber(TextFireSpeed.Get(), "", data.FireSpeed, " bps");
    }
    // The product in single precision, then to the nearest whole number, halves to even.
    const float percent = data.FirePower * 100.f;
    const int64_t firePower = static_cast<int64_t>(std::nearbyint(percent));
    if (firePower != _shownFirePower) {
        _shownFirePower = firePower;
        ScreenText::SetNumber(TextFirePower.Get(), "", firePower, "%");
    }
    if (data.Coin != _shownCoin) {
        _shownCoin = data.Coin;
        ScreenText::SetMoney(TextCoin.Get(), data.Coin);
    }
}

void MenuUI::StartGame() {
    ::PlayController* play = PlayController();
    if (play && play->GameStatus == ::PlayController::Game_Status::START) play->StartGame();
}

// ---- upgrades ----

void MenuUI::UpgradeSpeed() {
    DataGame& data = Data();
    const int price = static_cast<int>(data.CoinUpgradeSpeed);
    if (data.FireSpeed < RecordRanges::MAX_FIRE_SPEED && Coins().Spend(price)) {
        data.FireSpeed += 1;
        data.CoinUpgradeSpeed = NextPrice(data.CoinUpgradeSpeed);
        UpgradePrice();
        PlayUpgradeFeedback("upgrade_speed", "speed", static_cast<float>(data.FireSpeed));
        Saturating::Raise(data.NumUpgradeSpeed);
        UpdateMission();
        SavePurchase();
    } else {
        RefuseShake::Refuse(ButonUpgradeSpeed.Get());
    }
    HideTutorial();
}

void MenuUI::UpgradePower() {
    DataGame& data = Data();
    const int price = static_cast<int>(data.CoinUpgradePower);
    if (data.FirePower < RecordRanges::MAX_FIRE_POWER && Coins().Spend(price)) {
        data.FirePower = std::min(data.FirePower + 0.1f, RecordRanges::MAX_FIRE_POWER);
        data.CoinUpgradePower = NextPrice(data.CoinUpgradePower);
        UpgradePrice();
        PlayUpgradeFeedback("upgrade_power", "power", data.FirePower);
        SavePurchase();
    } else {
        RefuseShake::Refuse(ButtonUpgradePower.Get());
    }
    HideTutorial();
}

void MenuUI::PlayUpgradeFeedback(const char* event, const char* parameter, float value) {
    if (AnalyticsController* analytics = GameController::AnalyticsController.Get())
        analytics->LogEvent(event, parameter, value);
    PlayOneShot(DATA_RESOURCES::AUDIO::LEVEL_UP);
    if (::PlayController* play = PlayController())
        if (::Canon* canon = play->Canon.Get()) canon->PowerUp();
}

void MenuUI::SavePurchase() {
    // Coins spent are written at once: a crash must not give them back or take the upgrade.
    Preference::Instance().SaveData();
}

void MenuUI::UpgradePrice() {
    const DataGame& data = Data();
    SetPriceUpgradeSpeed(static_cast<int>(data.CoinUpgradeSpeed));
    SetPriceUpgradePower(static_cast<int>(data.CoinUpgradePower));
}

void MenuUI::SetPriceUpgradeSpeed(int price) {
    SetPrice(ButonUpgradeSpeed.Get(), ImageCoinSpeed.Get(), FlashSpeed.Get(), price);
}

void MenuUI::SetPriceUpgradePower(int price) {
    SetPrice(ButtonUpgradePower.Get(), ImageCoinPower.Get(), FlashPower.Get(), price);
}

void MenuUI::SetPrice(Button* button, Image* coinIcon, engine::GameObject* flash, int price) {
    const bool affordable = Data().Coin >= price;
    const float a = affordable ? 1.f : 0.5f;
    // Inactive objects count: the prices also change while the menu is closed (coins credited
    // by dialogs), and must be right when it opens.
    Text* priceText = button ? button->gameObject()->GetComponentInChildren<Text>(true) : nullptr;
    ScreenText::SetMoney(priceText, price);
    if (button)
        if (Image* image = button->GetComponent<Image>())
            image->SetColor(affordable ? Color::White() : Color{0.5f, 0.5f, 0.5f, 1.f});
    if (flash) flash->SetActive(affordable);
    const Color faded{1.f, 1.f, 1.f, a};
    if (priceText) priceText->SetColor(faded);
    if (coinIcon) coinIcon->SetColor(faded);
}

// ---- first-loss hint ----

void MenuUI::ShowTutorial() {
    if (Data().Coin < static_cast<int>(Data().CoinUpgradeSpeed)) {
        if (::PlayController* play = PlayController()) play->Tutorial = false;
        return;
    }
    if (!ImageTutUpgrade) return;
    ImageTutUpgrade->gameObject()->SetActive(true);
    if (!ImageArrow) return;
    // Every bobbing starts from the laid-out place, so showing the hint again never drifts it.
    _tweenArrow.Kill();
    engine::Transform& arrow = ImageArrow->transform();
    arrow.SetLocalPosition({arrow.localPosition().x, _arrowY});
    _tweenArrow = engine::Tweens::LocalMoveY(arrow, _arrowY - 10.f, 0.3f)
                      .SetLoops(-1, engine::LoopType::Yoyo);
}

void MenuUI::HideTutorial() {
    if (!ImageTutUpgrade || !ImageTutUpgrade->gameObject()->activeInHierarchy()) return;
    ImageTutUpgrade->gameObject()->SetActive(false);
    // The hidden arrow need not bob on.
    _tweenArrow.Kill();
    if (ImageArrow) {
        engine::Transform& arrow = ImageArrow->transform();
        arrow.SetLocalPosition({arrow.localPosition().x, _arrowY});
    }
}

// ---- missions dot ----

void MenuUI::UpdateMission() {
    // The same rule as the missions dialog's buttons, chests included.
    if (ImageDot) ImageDot->gameObject()->SetActive(DialogDailyMission::AnythingToCollect(Data()));
}

// ---- flying coins ----

void MenuUI::StartAddCoinEffect(int coin) {
    const Wallet::Ticket ticket = Coins().Promise(coin);
    // Written before the first coin flies: quitting or a crash meanwhile keeps them.
    if (ticket != Wallet::kNoTicket) Preference::Instance().SaveData();
    StartLandingEffect(ticket);
}

void MenuUI::LandOnCounter(MenuUI* menu, Wallet::Ticket ticket) {
    if (menu)
        menu->StartLandingEffect(ticket);
    else
        Preference::Instance().Wallet.Land(ticket);
}

void MenuUI::StartLandingEffect(Wallet::Ticket ticket) {
    PlayOneShot(DATA_RESOURCES::AUDIO::COIN_FLY);
    if (CoinSprites.empty()) {
        // Nothing to fly: the amount still reaches the counter.
        Coins().Land(ticket);
        return;
    }
    // The bound is drawn again before every coin: 20 coins at least, more ever less likely.
    for (int i = 0; i < engine::Random::Range(20, 30); ++i)
        FlyCoin(i, i == 0 ? ticket : Wallet::kNoTicket);
}

void MenuUI::FlyCoin(int index, Wallet::Ticket ticket) {
    const engine::Sprite* sprite = CoinSprites[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(CoinSprites.size())))];
    Image* image = CreateImage(sprite, gameObject());
    image->SetRaycastTarget(false);
    engine::Transform& t = image->transform();
    t.SetLocalScale(0.85f);
    t.SetLocalPosition({0.f, 0.f});

    const RectTransform* own = RectTransform::Of(gameObject());
    const engine::Vec2 size = own ? own->Resolve() : engine::Vec2{};
    const float x = engine::Random::Range(-size.x / 2.f, size.x / 2.f);
    const float y = engine::Random::Range(-size.y / 3.f, size.y / 3.f);
    const float spread = engine::Random::Range(0.2f, 0.4f);

    Ref<Image> flying(image);
    Ref<MenuUI> menu(this);
    engine::Tweens::LocalMove(t, {x, y}, spread).OnComplete([flying, menu, index, ticket] {
        if (!flying) return;
        const float d = engine::Random::Range(0.3f, 0.6f);
        // Where the counter's coin is now: the menu may be sliding meanwhile.
        const engine::Vec2 counter = menu && menu->ImageMyCoin
                                         ? menu->ImageMyCoin->transform().position()
                                         : flying->transform().position();
        engine::ui::UITweens::Fade(*flying, 0.2f, d).SetDelay(0.3f).SetEase(engine::Ease::InQuart);
        engine::Tweens::Move(flying->transform(), counter, d)
            .SetDelay(0.3f)
            .OnComplete([flying, index, ticket] {
                if (flying) engine::Destroy(flying->gameObject());
                if (index != 0) return;
                // The listeners refresh the prices; the stored balance held these coins already.
                Coins().Land(ticket);
            });
    });
}

// ---- buttons to the other screens ----

void MenuUI::ShowLeaderBoard() {
    engine::Log::Info("Menu click ShowLeaderBoard");
    if (GooglePlayServiceManager* services = GooglePlayServiceManager::Instance.Get())
        services->ShowLeaderBoard();
}

void MenuUI::ShowComingSoon(const char* message) {
    if (DialogManager* dialogs = GameController::DialogManager.Get())
        if (Toast* toast = dialogs->Toast()) toast->Show(message);
}

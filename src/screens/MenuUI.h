#pragma once
#include <cstdint>
#include <vector>

#include "data/Wallet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "screens/GameState.h"

namespace engine {
struct Sprite;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class ModeGame;

// The main menu, shown between runs: the level about to be played, the coins, the two cannon
// upgrades with their prices, the buttons to the shop, settings, leaderboard and daily missions,
// and the start prompt through which the player begins a run.
class MenuUI : public GameState {
  public:
    // Pictures for the flying coins.
    std::vector<const engine::Sprite*> CoinSprites;
    // The coin icon beside the coin counter.
    engine::Ref<engine::ui::Image> ImageMyCoin;
    // Highlights shown while each upgrade is affordable.
    engine::Ref<engine::GameObject> FlashSpeed;
    engine::Ref<engine::GameObject> FlashPower;
    engine::Ref<engine::ui::Text> TextFireSpeed;
    engine::Ref<engine::ui::Image> ImageCoinSpeed;
    engine::Ref<engine::ui::Text> TextFirePower;
    engine::Ref<engine::ui::Image> ImageCoinPower;
    // Each upgrade button's first text (depth first) shows its price.
    engine::Ref<engine::ui::Button> ButonUpgradeSpeed;
    engine::Ref<engine::ui::Button> ButtonUpgradePower;
    engine::Ref<engine::ui::Button> ButtonSetting;
    engine::Ref<engine::ui::Button> ButtonShopCanon;
    engine::Ref<engine::ui::Button> ButtonRank;
    engine::Ref<engine::ui::Button> ButtonDailyMission;
    // The level to be played; its parent object is the level panel.
    engine::Ref<engine::ui::Text> TextLevel;
    // The best survival score; its parent object is the high-score panel.
    engine::Ref<engine::ui::Text> TextHighScore;
    engine::Ref<engine::ui::Text> TextCoin;
    // The start prompt; its colour is the play controller's to set.
    engine::Ref<engine::ui::Text> TextSwipeToPlay;
    // The upgrade hint of the first-loss tutorial and its bobbing arrow.
    engine::Ref<engine::ui::Image> ImageTutUpgrade;
    engine::Ref<engine::ui::Image> ImageArrow;
    // The daily-missions button's notification dot.
    engine::Ref<engine::ui::Image> ImageDot;
    // The normal/survival switch, shown from the 8th level on.
    engine::Ref<::ModeGame> ModeGame;

    // Refreshes everything shown: the level or best score, the mode switch, the prices, the
    // first-loss upgrade hint and the missions dot.
    void Open() override;
    // The speed, power and coin texts.
    void Update() override;

    // Starts a run when the play controller waits in START; otherwise does nothing. Bound to the
    // menu's start control.
    void StartGame();
    // Shows both upgrade prices (and whether they are affordable) from the player record.
    void UpgradePrice();
    void SetPriceUpgradeSpeed(int price);
    void SetPriceUpgradePower(int price);
    // Flies 20 to 29 coins from the middle of the menu to the coin counter; the whole `coin`
    // is credited once, when the first of them arrives. Coins in flight go on while the menu
    // is closed. The coins are promised (and saved) at once, so no stop of the game loses them.
    void StartAddCoinEffect(int coin);
    // The same flight for coins promised already: `ticket` lands when the first coin arrives.
    void StartLandingEffect(Wallet::Ticket ticket);
    // Coins promised earlier fly to `menu`'s counter, or land at once where there is no menu.
    static void LandOnCounter(MenuUI* menu, Wallet::Ticket ticket);
    // Points at the speed upgrade when it is affordable (after the first loss).
    void ShowTutorial();
    // Shows the notification dot while a daily mission is complete and not collected.
    void UpdateMission();
    void ShowLeaderBoard();
    // Shows the level label in a normal run and the best-score label in survival mode.
    void SetLevelPanels();

  protected:
    void FirstFrameSetUp() override;
    // Lands the coins still flying: their pictures go with the menu, the coins stay.
    void OnDestroy() override;

  private:
    static void SetPrice(engine::ui::Button* button, engine::ui::Image* coinIcon,
                         engine::GameObject* flash, int price);
    void UpgradeSpeed();
    void UpgradePower();
    // The sound, the analytics event and the cannon's feedback of a purchase.
    void PlayUpgradeFeedback(const char* event, const char* parameter, float value);
    static void SavePurchase();
    void HideTutorial();
    void FlyCoin(int index, Wallet::Ticket ticket);
    // The dialogs behind the shop, settings, missions and leaderboard buttons come later; until
    // then each says so in a toast.
    static void ShowComingSoon(const char* message);

    int _walletListener = 0;
    engine::Tween _tweenArrow;
    // The arrow's laid-out height, where every bobbing starts.
    float _arrowY = 0.f;

    // What the per-frame texts show, so each is rebuilt only when its value changes.
    int64_t _shownCoin = -1;
    int32_t _shownFireSpeed = -1;
    int64_t _shownFirePower = -1;
};

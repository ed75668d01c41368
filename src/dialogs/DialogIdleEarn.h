#pragma once
#include "data/Wallet.h"
#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// Coins for the time the game was closed or in the background: one per five minutes per level
// number, capped by the upgrades; a rewarded video triples them.
class DialogIdleEarn : public Popup {
  public:
    // Set in the template.
    engine::Ref<engine::ui::Text> TextCoin;
    engine::Ref<engine::ui::Button> ButtonCollect;
    engine::Ref<engine::ui::Button> ButtonX3;

    // Works out the amount for the time since LastOnlineTime, then restarts that time. The
    // amount is promised to the player in the same save that spends the time, so however the
    // game stops from here on it is paid exactly once; collecting flies it to the counter.
    void Show() override;
    void Collect();
    // Asks for a rewarded video; after its reward the dialog closes and pays three times.
    void CollectX3();
    // Backing out collects the plain amount.
    void OnBackPressed() override { Collect(); }

    int CoinEarn() const { return _coinEarn; }

  protected:
    void Start() override;

  private:
    // Flies the current promise to the menu's counter (or lands it when there is no menu).
    void FlyToCounter();

    int _coinEarn = 0;
    // Coins promised from the current opening (the video may still add the rest after a collect).
    int _paid = 0;
    // The promise of the current opening until it is flown to the counter.
    Wallet::Ticket _ticket = Wallet::kNoTicket;
};

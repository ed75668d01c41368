#include "bot/CannonShopper.h"

#include "bot/ScreenTaps.h"
#include "content/ui/CannonCatalogue.h"
#include "data/DataGame.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollSnap.h"
#include "shop/CanonItem.h"
#include "shop/DialogShopCanon.h"

namespace {

constexpr int kFinger = 0;
constexpr double kTapGap = 0.3;
// Upgrades wait once one costs this share of the wanted cannon's price.
constexpr int32_t kSaveShare = 10;

bool Owned(const DataGame& data, int id) {
    return id >= 0 && id < static_cast<int>(data.CannonStatuses.size()) &&
           data.CannonStatuses[static_cast<size_t>(id)].IsOpen;
}

bool TrialsLeft(const DataGame& data, int id) {
    return id >= 0 && id < static_cast<int>(data.CannonStatuses.size()) &&
           data.CannonStatuses[static_cast<size_t>(id)].NumTry > 0;
}

int32_t PriceOf(int id) {
    for (const content::CannonEntry& e : content::kCannonCatalogue)
        if (e.id == id) return e.price;
    return 0;
}

bool Shown(const engine::ui::Button* b) { return b && b->gameObject()->activeInHierarchy(); }

}  // namespace

int CannonShopper::BestOwned(const DataGame& data) {
    int best = -1;
    for (const content::CannonEntry& e : content::kCannonCatalogue)
        if (Owned(data, e.id) && (best < 0 || e.price > PriceOf(best))) best = e.id;
    return best;
}

int CannonShopper::Target(const DataGame& data, int32_t& price) {
    const int best = BestOwned(data);
    const int32_t floor = best >= 0 ? PriceOf(best) : -1;
    int target = -1;
    for (const content::CannonEntry& e : content::kCannonCatalogue) {
        if (Owned(data, e.id) || e.price <= floor || CanonItem::Locked(e.id)) continue;
        if (target < 0 || e.price < PriceOf(target)) target = e.id;
    }
    price = target >= 0 ? PriceOf(target) : 0;
    return target;
}

bool CannonShopper::Saving(const DataGame& data) {
    int32_t price = 0;
    const int target = Target(data, price);
    // A cannon with trial runs left cannot be bought until they are played: no point saving.
    if (target < 0 || TrialsLeft(data, target)) return false;
    const float cheapest = data.CoinUpgradeSpeed < data.CoinUpgradePower ? data.CoinUpgradeSpeed
                                                                         : data.CoinUpgradePower;
    return cheapest * static_cast<float>(kSaveShare) >= static_cast<float>(price);
}

bool CannonShopper::WantsShop(const DataGame& data) {
    int32_t price = 0;
    const int target = Target(data, price);
    // The wanted cannon's card offers only USE while it has trial runs: play them first.
    if (target >= 0 && TrialsLeft(data, target)) return target != data.CurrenCanon;
    if (target >= 0 && data.Coin >= price) return true;
    const int best = BestOwned(data);
    return best >= 0 && best != data.CurrenCanon && PriceOf(best) > PriceOf(data.CurrenCanon);
}

void CannonShopper::Check(const DataGame& data) {
    if (_pendingId < 0 || !Owned(data, _pendingId)) return;
    ++_bought;
    _spent += _pendingPrice;
    _pendingId = -1;
}

bool CannonShopper::Step(DialogShopCanon& shop, const DataGame& data, double now) {
    if (now - _lastTap < kTapGap) return true;
    // The list lays out and focuses a card after opening; nothing is focused while it moves.
    if (!shop.HorizontalScrollSnap || shop.HorizontalScrollSnap->moving()) return true;
    CanonItem* current = shop._currentCanonItem;
    if (!current) return true;
    int32_t price = 0;
    int wanted = Target(data, price);
    const bool trial = wanted >= 0 && TrialsLeft(data, wanted);
    if (trial && wanted == data.CurrenCanon) return false;  // its trial runs are being played
    const bool buy = wanted >= 0 && data.Coin >= price && !trial;
    if (!buy && !trial) {
        wanted = BestOwned(data);
        if (wanted < 0 || wanted == data.CurrenCanon) return false;
    }
    bool tapped = false;
    if (current->CanonId == wanted) {
        if (buy && Shown(shop.ButtonBuy.Get())) {
            tapped = ScreenTaps::Tap(shop.ButtonBuy.Get(), kFinger);
            if (tapped) {
                _pendingId = wanted;
                _pendingPrice = price;
            }
        } else if (!buy && Shown(shop.ButtonUse.Get())) {
            // Going back to the best owned cannon, or the wanted one still has trial runs (its
            // card offers only USE): play them, the card offers BUY once they are spent.
            tapped = ScreenTaps::Tap(shop.ButtonUse.Get(), kFinger);
        } else {
            return false;
        }
    } else {
        int at = -1, to = -1;
        for (size_t i = 0; i < shop.CanonItems.size(); ++i) {
            if (shop.CanonItems[i] == current) at = static_cast<int>(i);
            if (shop.CanonItems[i] && shop.CanonItems[i]->CanonId == wanted)
                to = static_cast<int>(i);
        }
        if (at < 0 || to < 0) return false;
        tapped = ScreenTaps::Tap(to > at ? shop.ButtonNext.Get() : shop.ButtonPre.Get(), kFinger);
    }
    if (!tapped) return false;
    _lastTap = now;
    return true;
}

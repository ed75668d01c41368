#pragma once
#include <cstdint>

class DialogShopCanon;
class PlayController;
struct DataGame;

// The bot's cannon shopping. A cannon is better than another when it costs more; the bot wants
// the cheapest cannon dearer than every cannon it owns that it may buy (not locked by a level),
// saves for it once the upgrades cost a tenth of its price or more, and when it can afford it
// opens the shop, pages to it with the arrows, and buys it (which also selects it). While the
// wanted cannon has trial runs left its card offers only USE: the bot uses it and keeps
// upgrading until the runs are spent. It also goes back to its best owned cannon when the
// selection is another one (after a trial ran out).
class CannonShopper {
  public:
    // In the menu: the wanted cannon, or -1; its price through `price`.
    static int Target(const DataGame& data, int32_t& price);
    // True while upgrades should wait so that coins pile up for the target.
    static bool Saving(const DataGame& data);
    // True when the shop should be opened now (a purchase or a switch to make).
    static bool WantsShop(const DataGame& data);

    // The shop is the topmost dialog: one step of paging, buying or using. False when there is
    // nothing to do there (the bot then closes it).
    bool Step(DialogShopCanon& shop, const DataGame& data, double now);
    // Counts a purchase once the record shows it (call every frame).
    void Check(const DataGame& data);
    int bought() const { return _bought; }
    int spent() const { return _spent; }

  private:
    static int BestOwned(const DataGame& data);
    int _bought = 0;
    int _spent = 0;
    int _pendingId = -1;
    int32_t _pendingPrice = 0;
    double _lastTap = -1.0;
};

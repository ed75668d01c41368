#pragma once
#include <cstdint>
#include <cstdio>

#include "bot/AutoPlayReport.h"
#include "bot/CannonPilot.h"
#include "bot/CannonShopper.h"
#include "bot/FieldForecast.h"
#include "engine/math/Vec2.h"

class PlayController;
class Popup;
class DialogDailyMission;
struct DataGame;

// Plays the game as a person would, through the screen only: in the menu it buys whichever
// upgrade is affordable and cheaper (or saves for a dearer cannon and buys it in the shop,
// CannonShopper) and starts the run with a press on the swipe-to-play
// control; in a run it keeps the finger down and steers the cannon (CannonPilot) under the most
// threatening ball while staying out of the way of falling balls, over coins when it can; after
// a run it taps through the dialogs (continue, x2, the second-chance video) and starts again.
// It collects the daily reward, the idle earnings (through the x3 video when one is ready) and
// every finished daily mission with its chests.
// Presses, moves and the back key go through the engine's scripted input; the bot itself draws
// no random numbers, so a seeded game plays the same every time.
//
// Call Tick once after every frame; each call reads what the frame left and queues the input
// for the next one. One summary line per run goes to the report as the next run starts (so that
// the end-of-run rewards are in it), the totals when Finish is called.
class AutoPlayer {
  public:
    struct Options {
        std::FILE* out = stdout;       // summary lines (null: kept in the report only)
        bool buyUpgrades = true;       // in the menu, between runs
        bool takeSecondChance = true;  // tap the video of the second-chance offer
        bool doubleCoins = true;       // tap x2 on the game-over dialog
        bool steer = true;             // false: the finger stays where it pressed
        bool survival = false;         // play survival runs (switched on the menu's mode card)
    };

    AutoPlayer();
    explicit AutoPlayer(const Options& options);

    void Tick();
    // Reports the run under way (unfinished) and the totals.
    void Finish();

    const AutoPlayReport& report() const { return _report; }
    const CannonPilot& pilot() const { return _pilot; }
    const FieldForecast& forecast() const { return _forecast; }
    bool fingerDown() const { return _fingerDown; }
    int runsStarted() const { return _runNumber; }
    int coinsSpent() const { return _spent; }
    // Survival was asked for but the record has not reached the tenth level yet.
    bool survivalLocked() const { return _survivalLocked; }

  private:
    enum class Purchase : uint8_t { None, Speed, Power };

    void TrackRun(const PlayController& play, const DataGame& data);
    void FlushRun();
    void HandleDialogs(PlayController& play, Popup* top);
    void HandleMenu(PlayController& play, DataGame& data);
    bool CollectMissions(const DialogDailyMission& missions);
    bool TryBuy(PlayController& play, DataGame& data);
    void SwitchMode(PlayController& play, const DataGame& data);
    void CheckPurchase(const DataGame& data);
    void Steer(PlayController& play);
    bool PressStart(PlayController& play);
    bool PressField(PlayController& play);
    void Release();
    bool TapAllowed() const { return _now - _lastTap >= kTapGap; }

    static constexpr float kTapGap = 0.15f;
    static constexpr float kMenuSettle = 0.6f;
    static constexpr float kCoinsInFlight = 1.8f;

    Options _options;
    AutoPlayReport _report;
    FieldForecast _forecast;
    CannonPilot _pilot;

    double _now = 0.0;
    double _lastTap = -1.0;
    bool _fingerDown = false;
    bool _swiping = false;  // the finger is the start press, still in the menu
    engine::Vec2 _finger;
    float _fingerX = 0.f;      // the world x the finger last sent the cannon to
    double _decidedAt = -1.0;  // the cannon's physics clock at the last decision

    // The situation the bot is reacting to, and since when.
    int _status = -1;
    double _statusSince = 0.0;
    const Popup* _dialog = nullptr;
    double _dialogSince = 0.0;
    bool _triedVideo = false;
    double _menuSettle = kMenuSettle;
    bool _shopDone = false;        // this menu visit buys nothing more
    bool _cannonShopDone = false;  // this menu visit opens the cannon shop no more
    CannonShopper _shopper;
    bool _survivalLocked = false;

    // Upgrades.
    Purchase _pending = Purchase::None;
    int _pendingPrice = 0;
    int _pendingBefore = 0;
    float _pendingPowerBefore = 0.f;
    double _pendingSince = 0.0;
    int _spent = 0;
    int _speedBought = 0;
    int _powerBought = 0;

    // The run under way, or the last one until its line is written.
    bool _runActive = false;   // started, outcome not known yet
    bool _runPending = false;  // a run whose line waits for its rewards
    int _runNumber = 0;
    AutoPlayReport::Run _run;
    int _runBallsStart = 0;
    int _lastCoin = 0;
    bool _started = false;
    int _coinsStart = 0;
};

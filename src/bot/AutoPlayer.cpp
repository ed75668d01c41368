#include "bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "bosses/Boss.h"
#include "bosses/BossHit.h"
#include "bot/ScreenTaps.h"
#include "data/DataGame.h"
#include "data/Preference.h"
#include "dialogs/DialogDailyMission.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/DialogGameOver.h"
#include "dialogs/DialogIdleEarn.h"
#include "dialogs/DialogLevelClear.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogSecondChance.h"
#include "dialogs/MissionItem.h"
#include "dialogs/Popup.h"
#include "dialogs/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Input.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "gameplay/Coin.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "screens/MenuUI.h"
#include "screens/ModeGame.h"
#include "screens/PlayUI.h"
#include "services/AdsController.h"
#include "shop/DialogShopCanon.h"
#include "weapons/Canon.h"

using engine::ScriptedInput;
using engine::Vec2;
using Status = PlayController::Game_Status;

namespace {

constexpr int kFinger = 0;
// Reaction times: a dialog is read before its button is tapped.
constexpr double kReadLevelClear = 0.9;
constexpr double kReadGameOver = 0.7;
constexpr double kReadSecondChance = 0.4;
constexpr double kReadOther = 1.0;
constexpr double kReadShop = 0.6;
// A tap on x2 that brought no video is followed by continue after this long.
constexpr double kGiveUpX2 = 1.5;
// An upgrade tap that bought nothing within this long ends the shopping of this visit.
constexpr double kPurchaseWait = 0.5;
// Where the finger rests on the field, above the floor (world units).
constexpr float kFingerHeight = 2.5f;
// Coins this close to the floor (world units) are lying there, or nearly.
constexpr float kCoinOnFloor = 0.6f;
// The start press moves up the screen like a swipe, this far each frame for this long.
constexpr float kSwipeStep = 12.f;
constexpr double kSwipeTime = 0.4;
// Seconds of the physics clock between two decisions of the pilot (a little under two steps).
constexpr double kDecisionGap = 0.035;

DataGame& Data() { return Preference::Instance().DataGame; }

PlayController* FindPlay() {
    ScreenManager* screens = GameController::ScreenManager.Get();
    return screens ? screens->PlayController.Get() : nullptr;
}

bool Playing(Status s) { return s == Status::PLAYING || s == Status::WAIT; }

// The open dialog of a kind, without making one that was never shown.
template <class T>
T* OpenDialog(const DialogManager& dialogs) {
    for (const engine::Ref<Popup>& p : dialogs.ListDialogs)
        if (auto* d = dynamic_cast<T*>(p.Get()); d && d->IsOpen()) return d;
    return nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer() : AutoPlayer(Options{}) {}

AutoPlayer::AutoPlayer(const Options& options) : _options(options), _report(options.out) {}

void AutoPlayer::Tick() {
    _now += static_cast<double>(engine::Time::unscaledDeltaTime);
    PlayController* play = FindPlay();
    if (!play) return;
    DataGame& data = Data();
    if (!_started) {
        _started = true;
        _coinsStart = data.Coin;
        _lastCoin = data.Coin;
    }
    const int status = static_cast<int>(play->GameStatus);
    if (status != _status) {
        if (_status == static_cast<int>(Status::START)) _menuSettle = kMenuSettle;
        _status = status;
        _statusSince = _now;
        _shopDone = false;
        _cannonShopDone = false;
    }
    TrackRun(*play, data);
    CheckPurchase(data);
    _shopper.Check(data);

    DialogManager* dialogs = GameController::DialogManager.Get();
    if (dialogs && dialogs->GetNumberActiveDialog() > 0) {
        HandleDialogs(*play, dialogs->TopmostOpenDialog());
        return;
    }
    _dialog = nullptr;
    switch (play->GameStatus) {
        case Status::START:
            HandleMenu(*play, data);
            break;
        case Status::PLAYING:
        case Status::WAIT:
            Steer(*play);
            break;
        default:
            if (_fingerDown) Release();
            break;
    }
}

// ---- the runs' accounting ----

void AutoPlayer::TrackRun(const PlayController& play, const DataGame& data) {
    const Status status = play.GameStatus;
    if (status == Status::PLAYING && !_runActive) {
        FlushRun();
        _runActive = true;
        _runPending = true;
        _run = AutoPlayReport::Run{};
        _run.number = ++_runNumber;
        _run.level = data.CurrentLevel + 1;
        _run.mode = play.SurvivalMode   ? AutoPlayReport::Mode::Survival
                    : play.BossFighting ? AutoPlayReport::Mode::Boss
                                        : AutoPlayReport::Mode::Normal;
        _run.cannon = play.Canon ? play.Canon->CanonId : 0;
        _run.fireSpeed = data.FireSpeed;
        _run.firePower = data.FirePower;
        _run.upgradesBought = _speedBought + _powerBought;
        _run.coinsSpent = _spent;
        _run.startedAt = _now;
        _runBallsStart = data.NumBallShoot;
        _lastCoin = data.Coin;
    }
    const int delta = data.Coin - _lastCoin;
    _lastCoin = data.Coin;
    if (!_runPending) return;
    if (delta > 0) {
        if (Playing(status))
            _run.coinsPicked += delta;
        else
            _run.coinsRewarded += delta;
    }
    _run.time = play.TimePlay();
    if (_run.mode == AutoPlayReport::Mode::Survival && play.PlayUI)
        _run.score = std::max(_run.score, play.PlayUI->Score);
    _run.ballsBurst = std::max(0, data.NumBallShoot - _runBallsStart);
    if (!_runActive) return;
    if (status == Status::WAIT) {
        _run.outcome = AutoPlayReport::Outcome::Cleared;
        _runActive = false;
        return;
    }
    if (status != Status::GAMEOVER) return;
    const DialogManager* dialogs = GameController::DialogManager.Get();
    if (!dialogs) return;
    if (OpenDialog<DialogLevelClear>(*dialogs)) {
        _run.outcome = AutoPlayReport::Outcome::Cleared;
        _runActive = false;
    } else if (OpenDialog<DialogGameOver>(*dialogs)) {
        _run.outcome = AutoPlayReport::Outcome::Lost;
        _runActive = false;
    } else if (OpenDialog<DialogSecondChance>(*dialogs)) {
        _run.secondChance = true;
    }
}

void AutoPlayer::FlushRun() {
    if (!_runPending) return;
    if (_runActive) _run.outcome = AutoPlayReport::Outcome::Unfinished;
    _report.AddRun(_run);
    _runPending = false;
    _runActive = false;
}

void AutoPlayer::Finish() {
    FlushRun();
    const DataGame& data = Data();
    AutoPlayReport::Totals t;
    t.seconds = _now;
    t.levelReached = data.CurrentLevel + 1;
    t.coinsStart = _started ? _coinsStart : data.Coin;
    // What the player owns, coins still flying to the counter included (as the record keeps it).
    t.coinsEnd = Preference::Instance().Wallet.StoredBalance();
    t.coinsSpent = _spent + _shopper.spent();
    t.speedBought = _speedBought;
    t.powerBought = _powerBought;
    t.fireSpeed = data.FireSpeed;
    t.firePower = data.FirePower;
    t.cannon = data.CurrenCanon;
    t.cannonsBought = _shopper.bought();
    if (const AdsController* ads = GameController::AdsController.Get()) {
        t.videosShown = ads->VideosShown();
        t.rewardsPaid = ads->RewardsPaid();
    }
    _report.Finish(t);
}

// ---- between runs ----

void AutoPlayer::HandleDialogs(PlayController&, Popup* top) {
    if (_fingerDown) {
        Release();
        return;
    }
    if (top != _dialog) {
        _dialog = top;
        _dialogSince = _now;
        _triedVideo = false;
    }
    // Only closing dialogs: wait until they are gone.
    if (!top || !TapAllowed()) return;
    const double open = _now - _dialogSince;
    const AdsController* ads = GameController::AdsController.Get();
    const bool video = ads && ads->IsReady();
    bool tapped = false;
    if (auto* clear = dynamic_cast<DialogLevelClear*>(top)) {
        if (open >= kReadLevelClear) tapped = ScreenTaps::Tap(clear->ButtonContinue.Get(), kFinger);
    } else if (auto* over = dynamic_cast<DialogGameOver*>(top)) {
        if (open < kReadGameOver) return;
        if (_options.doubleCoins && video && !_triedVideo) {
            tapped = ScreenTaps::Tap(over->ButtonX2Coin.Get(), kFinger);
            _triedVideo = tapped;
            // The doubled tally flies into the counter in the menu: let it land first.
            if (tapped) _menuSettle = kCoinsInFlight;
        } else if (!_triedVideo || open >= kGiveUpX2) {
            tapped = ScreenTaps::Tap(over->ButtonContinue.Get(), kFinger);
        }
    } else if (auto* offer = dynamic_cast<DialogSecondChance*>(top)) {
        // Without a video the countdown runs out into the game-over dialog.
        if (open >= kReadSecondChance && _options.takeSecondChance && video && !_triedVideo) {
            tapped = ScreenTaps::Tap(offer->ButtonSecondChance.Get(), kFinger);
            _triedVideo = tapped;
        }
    } else if (auto* shop = dynamic_cast<DialogShopCanon*>(top)) {
        if (open < kReadShop) return;
        if (!_shopper.Step(*shop, Data(), _now)) {
            // Nothing (more) to do there: back to the menu, and no new visit before the next run.
            ScriptedInput::PressKey(engine::KeyCode::Escape);
            _cannonShopDone = true;
            tapped = true;
        }
    } else if (auto* calendar = dynamic_cast<DialogDailyReward*>(top)) {
        if (open >= kReadOther) tapped = ScreenTaps::Tap(calendar->ButtonCollect.Get(), kFinger);
        if (tapped) {
            _menuSettle = kCoinsInFlight;
            char note[96];
            const int day = calendar->CurrentDay();
            const int cannon = DialogDailyReward::CannonOfDay(day);
            const bool trial = cannon >= 0 &&
                               static_cast<size_t>(cannon) < Data().CannonStatuses.size() &&
                               !Data().CannonStatuses[static_cast<size_t>(cannon)].IsOpen;
            if (trial)
                std::snprintf(note, sizeof note, "daily reward: day %d, 2 trial runs of cannon %d",
                              day + 1, cannon);
            else
                std::snprintf(note, sizeof note, "daily reward: day %d, %d coins", day + 1,
                              DialogDailyReward::CoinBonus(day));
            _report.AddNote(note);
        }
    } else if (auto* idle = dynamic_cast<DialogIdleEarn*>(top)) {
        if (open < kReadOther) return;
        // The tripled earnings when a video is offered; the plain ones without (or if none came).
        char note[96];
        if (video && !_triedVideo) {
            tapped = ScreenTaps::Tap(idle->ButtonX3.Get(), kFinger);
            _triedVideo = tapped;
            std::snprintf(note, sizeof note, "idle earnings: %d coins, x3 video for %d",
                          idle->CoinEarn(), idle->CoinEarn() * 3);
        } else if (!_triedVideo || open >= kReadOther + kGiveUpX2) {
            tapped = ScreenTaps::Tap(idle->ButtonCollect.Get(), kFinger);
            std::snprintf(note, sizeof note, "idle earnings: %d coins", idle->CoinEarn());
        }
        if (tapped) {
            _menuSettle = kCoinsInFlight;
            _report.AddNote(note);
        }
    } else if (auto* missions = dynamic_cast<DialogDailyMission*>(top)) {
        if (open >= kReadOther) tapped = CollectMissions(*missions);
    } else if (dynamic_cast<Toast*>(top)) {
        // Closes by itself.
    } else if (open >= kReadOther) {
        // Anything else (the daily reward, the rating prompt) is closed with the back key.
        ScriptedInput::PressKey(engine::KeyCode::Escape);
        tapped = true;
    }
    if (tapped) _lastTap = _now;
}

bool AutoPlayer::CollectMissions(const DialogDailyMission& missions) {
    // One button a tap: each finished mission, then the chests, then close.
    for (const engine::Ref<MissionItem>& item : missions.MissionItems)
        if (item && item->CollectEnabled())
            return ScreenTaps::Tap(item->ButtonCollect.Get(), kFinger);
    for (const engine::ui::Button* chest : {missions.Button2.Get(), missions.Button4.Get()}) {
        if (!chest || !chest->gameObject()->activeSelf()) continue;
        const auto* group = chest->GetComponent<engine::ui::CanvasGroup>();
        if (!group || group->alpha() >= 1.f) return ScreenTaps::Tap(chest, kFinger);
    }
    return ScreenTaps::Tap(missions.ButtonClose.Get(), kFinger);
}

void AutoPlayer::HandleMenu(PlayController& play, DataGame& data) {
    if (_fingerDown) {
        // A start press goes on as a swipe upwards; a press that started nothing comes off.
        if (_swiping && _now - _lastTap < kSwipeTime) {
            _finger.y += kSwipeStep;
            ScriptedInput::Move(kFinger, _finger);
        } else {
            Release();
        }
        return;
    }
    if (_now - _statusSince < _menuSettle || !TapAllowed()) return;
    // Finished missions first: the mark on their button says there is something to collect.
    if (const MenuUI* menu = play.MenuUI.Get();
        menu && menu->ImageDot && menu->ImageDot->gameObject()->activeInHierarchy() &&
        ScreenTaps::Tap(menu->ButtonDailyMission.Get(), kFinger)) {
        _lastTap = _now;
        return;
    }
    if (_options.buyUpgrades && !_cannonShopDone && CannonShopper::WantsShop(data)) {
        const MenuUI* menu = play.MenuUI.Get();
        if (menu && ScreenTaps::Tap(menu->ButtonShopCanon.Get(), kFinger)) {
            _lastTap = _now;
            return;
        }
        _cannonShopDone = true;
    }
    if (_options.buyUpgrades && !_shopDone && !CannonShopper::Saving(data) && TryBuy(play, data))
        return;
    if (play.SurvivalMode != _options.survival) {
        SwitchMode(play, data);
        return;
    }
    PressStart(play);
}

void AutoPlayer::SwitchMode(PlayController& play, const DataGame& data) {
    // Survival opens with the tenth level; a tap before that only shows the locked card.
    if (_options.survival && data.CurrentLevel <= 8) {
        _survivalLocked = true;
        return;
    }
    const MenuUI* menu = play.MenuUI.Get();
    const ModeGame* mode = menu ? menu->ModeGame.Get() : nullptr;
    if (mode && ScreenTaps::Tap(mode->Button.Get(), kFinger)) _lastTap = _now;
}

bool AutoPlayer::TryBuy(PlayController& play, DataGame& data) {
    if (_pending != Purchase::None) {
        if (_now - _pendingSince < kPurchaseWait) return true;
        _pending = Purchase::None;  // the tap bought nothing: stop shopping for now
        _shopDone = true;
        return false;
    }
    MenuUI* menu = play.MenuUI.Get();
    if (!menu) return false;
    const int speedPrice = static_cast<int>(data.CoinUpgradeSpeed);
    const int powerPrice = static_cast<int>(data.CoinUpgradePower);
    const bool speed = data.Coin >= speedPrice;
    const bool power = data.Coin >= powerPrice;
    if (!speed && !power) return false;
    const Purchase kind =
        speed && (!power || speedPrice <= powerPrice) ? Purchase::Speed : Purchase::Power;
    const engine::ui::Button* button =
        kind == Purchase::Speed ? menu->ButonUpgradeSpeed.Get() : menu->ButtonUpgradePower.Get();
    if (!ScreenTaps::Tap(button, kFinger)) {
        _shopDone = true;
        return false;
    }
    _pending = kind;
    _pendingPrice = kind == Purchase::Speed ? speedPrice : powerPrice;
    _pendingBefore = data.FireSpeed;
    _pendingPowerBefore = data.FirePower;
    _pendingSince = _now;
    _lastTap = _now;
    return true;
}

void AutoPlayer::CheckPurchase(const DataGame& data) {
    if (_pending == Purchase::Speed && data.FireSpeed > _pendingBefore) {
        ++_speedBought;
    } else if (_pending == Purchase::Power && data.FirePower > _pendingPowerBefore) {
        ++_powerBought;
    } else {
        return;
    }
    _spent += _pendingPrice;
    _pending = Purchase::None;
}

bool AutoPlayer::PressStart(PlayController& play) {
    const MenuUI* menu = play.MenuUI.Get();
    if (!menu) return false;
    // The start control covers the middle of the menu between its bars; try the centre first.
    const float w = static_cast<float>(engine::Screen::width);
    const float h = static_cast<float>(engine::Screen::height);
    static constexpr float kColumns[] = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f};
    static constexpr float kRows[] = {0.45f, 0.55f, 0.35f, 0.65f, 0.3f, 0.7f};
    for (float row : kRows)
        for (float column : kColumns) {
            const Vec2 at{w * column, h * row};
            const engine::GameObject* hit = ScreenTaps::HitAt(at);
            if (!hit || !hit->GetComponent<engine::ui::EventTrigger>() ||
                !ScreenTaps::IsUnder(hit, menu->gameObject()))
                continue;
            ScriptedInput::Down(kFinger, at);
            _fingerDown = true;
            _swiping = true;
            _finger = at;
            _lastTap = _now;
            return true;
        }
    return false;
}

// ---- in a run ----

bool AutoPlayer::PressField(PlayController& play) {
    const FrameGame* field = play.FrameGame.Get();
    const Canon* canon = play.Canon.Get();
    if (!field || !canon) return false;
    const float floor = field->Ground ? field->Ground->bounds().max().y : -field->VertExtent;
    const float x = canon->transform().position().x;
    for (float up : {kFingerHeight, kFingerHeight - 1.f, kFingerHeight + 1.f}) {
        const Vec2 at = ScriptedInput::WorldToScreen({x, floor + up});
        if (ScreenTaps::HitAt(at)) continue;
        ScriptedInput::Down(kFinger, at);
        _fingerDown = true;
        _finger = at;
        _fingerX = x;
        return true;
    }
    return false;
}

void AutoPlayer::Steer(PlayController& play) {
    _swiping = false;  // the start press, if it is down, steers the cannon from now on
    if (!_fingerDown) {
        PressField(play);
        return;
    }
    const FrameGame* field = play.FrameGame.Get();
    const Canon* canon = play.Canon.Get();
    if (!field || !canon || !_options.steer) return;
    // A new decision every other physics step: the field only changes with the steps, and
    // the cannon glides to the last one meanwhile.
    const double clock = canon->Clock();
    if (clock < _decidedAt + kDecisionGap && clock >= _decidedAt) return;
    _decidedAt = clock;
    _forecast.Capture(*field, *canon);
    _pilot.ClearCoins();
    const float floor = _forecast.shape().floorTop;
    for (const engine::Ref<Coin>& coin : field->Coins) {
        if (!coin || coin->gameObject()->destroying()) continue;
        const Vec2 p = coin->transform().position();
        if (p.y < floor + kCoinOnFloor) _pilot.AddCoin(p.x);
    }
    const Boss* boss = field->Boss.Get();
    if (boss && !boss->IsDead() && boss->BossHit) {
        const auto* area = boss->BossHit->gameObject()->GetComponent<engine::BoxCollider2D>();
        const engine::Bounds2D b = area ? area->bounds() : engine::Bounds2D{};
        _pilot.SetBoss(area != nullptr, 0.5f * (b.min().x + b.max().x),
                       0.5f * (b.max().x - b.min().x));
    } else {
        _pilot.SetBoss(false);
    }
    const float x = _pilot.Choose(_forecast, play.GameStatus == Status::PLAYING);
    if (std::fabs(x - _fingerX) < 0.005f) return;
    _fingerX = x;
    const Vec2 at{ScriptedInput::WorldToScreen({x, 0.f}).x, _finger.y};
    ScriptedInput::Move(kFinger, at);
    _finger = at;
}

void AutoPlayer::Release() {
    ScriptedInput::Up(kFinger, _finger);
    _fingerDown = false;
    _swiping = false;
}

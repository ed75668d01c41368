#include "replay/GameStateHash.h"

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "bosses/Boss.h"
#include "data/Preference.h"
#include "engine/core/World.h"
#include "engine/replay/WorldHash.h"
#include "gameplay/Ball.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"

namespace {

// Every field of the record, by value (cheaper than its text, taken once a second).
void HashRecord(const DataGame& r, engine::StateHash& h) {
    const bool flags[] = {r.IsMusic, r.IsSound,   r.IsVibrate, r.FirstDie, r.FirstChangeMode,
                          r.RateUs,  r.IsLoginGG, r.FirstOpen, r.DoneMi2,  r.DoneMi4};
    for (bool f : flags) h.Add(static_cast<uint64_t>(f));
    const int64_t numbers[] = {r.CurrenCanon,
                               r.Coin,
                               r.LastDay,
                               r.LastOnlineTime,
                               r.DailyRewardCycleCount,
                               r.DailyRewardLastTime,
                               r.NumLose,
                               r.NumBallShoot,
                               r.NumUpgradeSpeed,
                               r.NumBossKill,
                               r.NumPlay,
                               r.HighScore,
                               r.HighPercent,
                               r.CurrentLevel,
                               r.FireSpeed};
    for (int64_t n : numbers) h.Add(static_cast<uint64_t>(n));
    h.Add(r.CoinUpgradeSpeed);
    h.Add(r.CoinUpgradePower);
    h.Add(r.FirePower);
    h.Add(static_cast<uint64_t>(r.CannonStatuses.size()));
    for (const CannonStatus& c : r.CannonStatuses) {
        h.Add(static_cast<uint64_t>(c.IsOpen));
        h.Add(static_cast<uint64_t>(c.NumTry));
        h.Add(static_cast<uint64_t>(c.Id));
    }
    h.Add(static_cast<uint64_t>(r.DailyRewardStatus.size()));
    for (bool b : r.DailyRewardStatus) h.Add(static_cast<uint64_t>(b));
    h.Add(static_cast<uint64_t>(r.DoneMi.size()));
    for (bool b : r.DoneMi) h.Add(static_cast<uint64_t>(b));
}

}  // namespace

uint64_t GameStateHash::Of(const engine::World& world) {
    engine::StateHash hash;
    engine::HashWorld(world, hash);
    // The field's balls and boss, found through the play control rather than a walk of every
    // object.
    const ScreenManager* screens = GameController::ScreenManager.Get();
    const PlayController* play = screens ? screens->PlayController.Get() : nullptr;
    const FrameGame* field = play ? play->FrameGame.Get() : nullptr;
    if (field) {
        for (const engine::Ref<Ball>& ball : field->Balls)
            if (ball) hash.Add(ball->Hearth);
        if (field->Boss) hash.Add(field->Boss->Hearth);
    }
    HashRecord(Preference::Instance().DataGame, hash);
    return hash.value();
}

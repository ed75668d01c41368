#include "data/Preference.h"

#include <ctime>

#include "data/DataGameXml.h"
#include "data/RecordProblems.h"
#include "engine/store/KeyValueStore.h"
#include "engine/util/Log.h"

namespace {

// A legitimate record is a few kilobytes; anything far larger is not read at all.
constexpr std::size_t kMaxRecordBytes = 4u << 20;
// Daily missions index DoneMi 0..3.
constexpr std::size_t kMissionCount = 4;
// Days of the reward calendar: DailyRewardCycleCount is 0..6.
constexpr int32_t kRewardDays = 7;

template <class Int>
void NotNegative(Int& value, const char* name, RecordProblems& problems) {
    if (value < 0) {
        value = 0;
        problems.Add(std::string(name) + " < 0");
    }
}

void NotNegativePrice(float& value, float fallback, const char* name, RecordProblems& problems) {
    if (value < 0) {
        value = fallback;
        problems.Add(std::string(name) + " < 0");
    }
}

// Range rules for a loaded record, so later code can index and spend with it safely:
// - negative coins, counters, levels and times become 0;
// - a negative price or fire power keeps the default (0 would make upgrades free);
// - CurrenCanon outside the cannon list and a calendar day outside 0..6 become 0;
// - DoneMi gets at least the four mission entries.
// Non-finite and unreadable values never get here: the reader keeps the defaults.
void ApplyRangeRules(DataGame& r, RecordProblems& problems) {
    const DataGame defaults;
    NotNegative(r.Coin, "Coin", problems);
    NotNegative(r.LastDay, "LastDay", problems);
    NotNegative(r.LastOnlineTime, "LastOnlineTime", problems);
    NotNegative(r.DailyRewardLastTime, "DailyRewardLastTime", problems);
    NotNegative(r.NumLose, "NumLose", problems);
    NotNegative(r.NumBallShoot, "NumBallShoot", problems);
    NotNegative(r.NumUpgradeSpeed, "NumUpgradeSpeed", problems);
    NotNegative(r.NumBossKill, "NumBossKill", problems);
    NotNegative(r.NumPlay, "NumPlay", problems);
    NotNegative(r.HighScore, "HighScore", problems);
    NotNegative(r.HighPercent, "HighPercent", problems);
    NotNegative(r.CurrentLevel, "CurrentLevel", problems);
    NotNegative(r.FireSpeed, "FireSpeed", problems);
    for (CannonStatus& c : r.CannonStatuses) NotNegative(c.NumTry, "NumTry", problems);
    NotNegativePrice(r.CoinUpgradeSpeed, defaults.CoinUpgradeSpeed, "CoinUpgradeSpeed", problems);
    NotNegativePrice(r.CoinUpgradePower, defaults.CoinUpgradePower, "CoinUpgradePower", problems);
    NotNegativePrice(r.FirePower, defaults.FirePower, "FirePower", problems);

    if (r.CurrenCanon < 0 || static_cast<std::size_t>(r.CurrenCanon) >= r.CannonStatuses.size()) {
        problems.Add("CurrenCanon " + std::to_string(r.CurrenCanon) + " is no cannon (now 0)");
        r.CurrenCanon = 0;
    }
    if (r.DailyRewardCycleCount < 0 || r.DailyRewardCycleCount >= kRewardDays) {
        problems.Add("DailyRewardCycleCount " + std::to_string(r.DailyRewardCycleCount) +
                     " (now 0)");
        r.DailyRewardCycleCount = 0;
    }
    if (r.DoneMi.size() < kMissionCount) {
        problems.Add("DoneMi has " + std::to_string(r.DoneMi.size()) + " entries");
        r.DoneMi.resize(kMissionCount, false);
    }
}

std::string BackupSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown-time";
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("damaged-") + stamp;
}

}  // namespace

std::unique_ptr<Preference>& Preference::Slot() {
    static std::unique_ptr<Preference> instance;
    return instance;
}

Preference& Preference::Instance() {
    std::unique_ptr<Preference>& slot = Slot();
    if (!slot) {
        slot.reset(new Preference());
        slot->LoadData();
    }
    return *slot;
}

void Preference::ResetForTests() { Slot().reset(); }

void Preference::KeepStoredRecord(std::string reason) {
    _writeRefused = std::move(reason);
    _saveProblem = _writeRefused;
    _refusalLogged = false;
}

void Preference::LoadData() {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    if (!_writeRefused.empty()) {
        // A new load decides afresh whether the stored record may be replaced.
        if (_saveProblem == _writeRefused) _saveProblem.clear();
        _writeRefused.clear();
    }

    // The record about to be read holds whatever was promised before its last save.
    Wallet.ForgetPromises();
    std::string text;
    const engine::KeyValueStore::ReadResult read = store.ReadString(DATA, text, kMaxRecordBytes);
    ::DataGame loaded;
    RecordProblems problems;
    switch (read.status) {
        case engine::KeyValueStore::ReadStatus::Absent:
            SaveData();
            return;
        case engine::KeyValueStore::ReadStatus::Failed:
            // Not damage: the stored text may be whole, so it must survive this session.
            DataGame = std::move(loaded);
            KeepStoredRecord("the saved progress could not be read (it was kept untouched)");
            engine::Log::Warning(
                "Player record \"%s\" could not be read (%s); playing on defaults, the stored "
                "record is left untouched and not written this session",
                DATA, read.reason.c_str());
            return;
        case engine::KeyValueStore::ReadStatus::TooLarge:
            problems.Add("record of " + std::to_string(read.size) + " bytes is too large");
            break;
        case engine::KeyValueStore::ReadStatus::Value:
            switch (DataGameXml::Read(text, loaded, problems)) {
                case DataGameXml::ReadStatus::Ok:
                    break;
                case DataGameXml::ReadStatus::NotXml:
                    problems.Add("not XML");
                    break;
                case DataGameXml::ReadStatus::WrongRoot:
                    problems.Add("root element is not DataGame");
                    break;
            }
            break;
    }
    loaded.UpgradeCannonStatuses();
    ApplyRangeRules(loaded, problems);
    DataGame = std::move(loaded);
    if (problems.Empty()) return;

    // Keep the text the player had before the next save replaces it; without a copy
    // it is not replaced at all.
    const std::string backup = store.KeepBackup(DATA, BackupSuffix());
    if (backup.empty()) {
        KeepStoredRecord(
            "the damaged saved progress could not be backed up (it was kept untouched)");
    }
    engine::Log::Warning(
        "Player record \"%s\" is damaged (%d problem%s: %s); kept what was usable, defaults "
        "for the rest; %s%s",
        DATA, problems.Count(), problems.Count() == 1 ? "" : "s", problems.Summary().c_str(),
        backup.empty() ? "no backup could be kept, so it is left untouched and not written "
                         "this session"
                       : "original kept as ",
        backup.c_str());
}

bool Preference::SaveData() {
    if (!_writeRefused.empty()) {
        _saveProblem = _writeRefused;
        if (!_refusalLogged) {
            _refusalLogged = true;
            engine::Log::Warning("Player record \"%s\" not saved: %s", DATA, _writeRefused.c_str());
        }
        return false;
    }
    Utf8StringWriter writer;
    // Promised coins are the player's already: the stored balance holds them, while the one in
    // memory waits for them to land.
    const int32_t landed = DataGame.Coin;
    DataGame.Coin = Wallet.StoredBalance();
    DataGameXml::Write(DataGame, writer);
    DataGame.Coin = landed;
    const engine::KeyValueStore::WriteResult written =
        engine::KeyValueStore::Current().WriteString(DATA, writer.Text());
    if (!written.ok) {
        _saveProblem = written.reason.empty() ? "saving failed" : written.reason;
        return false;
    }
    _saveProblem.clear();
    return true;
}

#include "services/LocalGameServices.h"

#include <climits>

#include "engine/store/KeyValueStore.h"
#include "engine/util/Clock.h"
#include "engine/util/LocalDateTime.h"
#include "engine/util/Log.h"
#include "services/LocalServicesConfig.h"

namespace {

bool Printable(std::string_view s) {
    if (s.empty() || s.size() > LocalServicesConfig::kMaxTextLength) return false;
    for (char c : s)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// Any value ReportScore keeps (0 to INT_MAX) reads back.
bool ParseValue(std::string_view s, int& out) {
    if (s.empty() || s.size() > 10) return false;
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n > INT_MAX) return false;
    out = static_cast<int>(n);
    return true;
}

}  // namespace

LocalGameServices& LocalGameServices::Instance() {
    static LocalGameServices services;
    return services;
}

std::string LocalGameServices::Today() {
    // The game's local clock (ticks since year 1), as a civil date.
    return engine::LocalDateTime::DateOfDay(
        engine::Clock::LocalNowTicks() / engine::Clock::kTicksPerDay -
        engine::Clock::kUnixEpochTicks / engine::Clock::kTicksPerDay);
}

std::string LocalGameServices::Write(const std::vector<Score>& scores,
                                     const std::vector<Score>& unlocked) {
    std::string text;
    for (const Score& s : scores)
        text += "score " + s.leaderboard + " " + std::to_string(s.value) + " " + s.date + "\n";
    for (const Score& a : unlocked)
        text += "achievement " + a.leaderboard + " 100 " + a.date + "\n";
    return text;
}

bool LocalGameServices::Read(std::string_view text, std::vector<Score>& scores,
                             std::vector<Score>& unlocked, std::string& problem) {
    scores.clear();
    unlocked.clear();
    problem.clear();
    if (text.size() > kMaxStoredBytes) {
        problem = "larger than " + std::to_string(kMaxStoredBytes) + " bytes";
        return false;
    }
    int dropped = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (line.empty()) continue;
        std::string_view field[4];
        int n = 0;
        while (!line.empty() && n < 4) {
            const size_t sp = line.find(' ');
            field[n++] = line.substr(0, sp);
            line.remove_prefix(sp == std::string_view::npos ? line.size() : sp + 1);
        }
        Score s;
        const bool ok = n == 4 && line.empty() && Printable(field[1]) &&
                        ParseValue(field[2], s.value) && Printable(field[3]) &&
                        field[3].size() <= 10 && (field[0] == "score" || field[0] == "achievement");
        if (!ok || scores.size() + unlocked.size() >= kMaxEntries) {
            ++dropped;
            continue;
        }
        s.leaderboard.assign(field[1]);
        s.date.assign(field[3]);
        (field[0] == "score" ? scores : unlocked).push_back(s);
    }
    if (dropped == 0) return true;
    problem = std::to_string(dropped) + " unreadable line" + (dropped == 1 ? "" : "s");
    return false;
}

void LocalGameServices::Activate() {
    _active = true;
    // A new read decides afresh whether the stored text may be replaced.
    _writeRefused.clear();
    _refusalLogged = false;
    _scores.clear();
    _unlocked.clear();

    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    std::string text;
    const engine::KeyValueStore::ReadResult read =
        store.ReadString(kStoreKey, text, kMaxStoredBytes);
    std::string problem;
    switch (read.status) {
        case engine::KeyValueStore::ReadStatus::Absent:
            return;
        case engine::KeyValueStore::ReadStatus::Failed:
            // Not damage: the stored text may be whole, so it must survive this session.
            _writeRefused = "it could not be read";
            engine::Log::Warning(
                "The stored game-services record could not be read (%s); it is left untouched "
                "and not written this session",
                read.reason.c_str());
            return;
        case engine::KeyValueStore::ReadStatus::TooLarge:
            problem = std::to_string(read.size) + " bytes, larger than " +
                      std::to_string(kMaxStoredBytes);
            break;
        case engine::KeyValueStore::ReadStatus::Value:
            if (Read(text, _scores, _unlocked, problem)) return;
            break;
    }
    // Keep what the player had before the next report replaces it; without a copy it is not
    // replaced at all.
    const std::string backup = store.KeepBackup(kStoreKey, engine::KeyValueStore::DamagedSuffix());
    if (backup.empty()) _writeRefused = "it is damaged and could not be backed up";
    engine::Log::Warning(
        "The stored game-services record is damaged (%s); kept what was usable; %s%s",
        problem.c_str(),
        backup.empty() ? "no backup could be kept, so it is left untouched and "
                         "not written this session"
                       : "original kept as ",
        backup.c_str());
}

void LocalGameServices::Authenticate(const std::function<void(bool)>& answer) {
    _authenticated = _active && LocalServicesConfig::Current().signInAccepted;
    if (answer) answer(_authenticated);
}

const LocalGameServices::Score* LocalGameServices::Best(std::string_view leaderboard) const {
    for (const Score& s : _scores)
        if (s.leaderboard == leaderboard) return &s;
    return nullptr;
}

bool LocalGameServices::Unlocked(std::string_view achievement) const {
    return !UnlockedOn(achievement).empty();
}

std::string LocalGameServices::UnlockedOn(std::string_view achievement) const {
    for (const Score& a : _unlocked)
        if (a.leaderboard == achievement) return a.date;
    return {};
}

void LocalGameServices::ReportScore(std::string_view leaderboard, int value,
                                    const std::function<void(bool)>& done) {
    if (!_authenticated || !Printable(leaderboard) || value < 0) {
        if (done) done(false);
        return;
    }
    bool found = false;
    for (Score& s : _scores) {
        if (s.leaderboard != leaderboard) continue;
        found = true;
        if (value > s.value) {
            s.value = value;
            s.date = Today();
        }
    }
    if (!found && !Full()) _scores.push_back({std::string(leaderboard), value, Today()});
    Save();
    if (done) done(true);
}

void LocalGameServices::ReportProgress(std::string_view achievement, double progress,
                                       const std::function<void(bool)>& done) {
    bool known = false;
    for (const Achievement& a : kAchievements) known = known || achievement == a.id;
    if (!_authenticated || !known) {
        if (done) done(false);
        return;
    }
    if (progress >= 100.0 && !Unlocked(achievement)) {
        if (Full()) {
            if (done) done(false);
            return;
        }
        _unlocked.push_back({std::string(achievement), 100, Today()});
        Save();
    }
    if (done) done(true);
}

void LocalGameServices::Save() {
    if (!_writeRefused.empty()) {
        if (!_refusalLogged) {
            _refusalLogged = true;
            engine::Log::Warning(
                "Game-services record not saved this session: the stored one is kept, as %s",
                _writeRefused.c_str());
        }
        return;
    }
    engine::KeyValueStore::Current().SetString(kStoreKey, Write(_scores, _unlocked));
}

void LocalGameServices::Reset() {
    _scores.clear();
    _unlocked.clear();
    _active = false;
    _authenticated = false;
    _writeRefused.clear();
    _refusalLogged = false;
}

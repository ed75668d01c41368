#include "data/Preference.h"

#include "data/DataGameXml.h"
#include "data/RecordProblems.h"
#include "data/RecordRanges.h"
#include "engine/store/KeyValueStore.h"
#include "engine/util/Log.h"

namespace {

// A legitimate record is a few kilobytes; anything far larger is not read at all.
constexpr std::size_t kMaxRecordBytes = 4u << 20;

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
    RecordRanges::Apply(loaded, problems);
    DataGame = std::move(loaded);
    if (problems.Empty()) return;

    // Keep the text the player had before the next save replaces it; without a copy
    // it is not replaced at all.
    const std::string backup = store.KeepBackup(DATA, engine::KeyValueStore::DamagedSuffix());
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
    if (_savedListener) _savedListener(writer.Text());
    return true;
}

bool Preference::ReplaceRecord(std::string_view text, std::string& why) {
    ::DataGame replacement;
    RecordProblems problems;
    if (text.size() > kMaxRecordBytes ||
        DataGameXml::Read(text, replacement, problems) != DataGameXml::ReadStatus::Ok ||
        !problems.Empty()) {
        why = "it is not a whole record";
        return false;
    }
    replacement.UpgradeCannonStatuses();
    RecordRanges::Apply(replacement, problems);
    if (!problems.Empty()) {
        why = "it is damaged (" + problems.Summary() + ")";
        return false;
    }
    // This device's progress as it stands now, kept where the player can find it again.
    if (!SaveData()) {
        why = _saveProblem;
        return false;
    }
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    std::string suffix = engine::KeyValueStore::DamagedSuffix();
    suffix.replace(0, suffix.find('-'), "replaced");
    const std::string backup = store.KeepBackup(DATA, suffix);
    if (backup.empty()) {
        why = "this device's progress could not be backed up";
        return false;
    }
    Wallet.ForgetPromises();
    DataGame = std::move(replacement);
    if (!SaveData()) {
        why = _saveProblem;
        // The store still holds this device's record: play goes on with it.
        LoadData();
        return false;
    }
    engine::Log::Info("Player record \"%s\" replaced; the one before is kept as %s", DATA,
                      backup.c_str());
    return true;
}

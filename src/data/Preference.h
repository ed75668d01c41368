#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "data/DataGame.h"
#include "data/Utf8StringWriter.h"
#include "data/Wallet.h"

// Holder of the one player record. Made and loaded on first access; the record is
// changed in place by every subsystem and written to the current key-value store
// (engine::KeyValueStore::Current()) under DATA by SaveData().
class Preference {
  public:
    using Utf8StringWriter = ::Utf8StringWriter;

    static constexpr const char* DATA = "Kestrony";

    ::DataGame DataGame;
    // Every change of DataGame.Coin goes through it.
    ::Wallet Wallet{DataGame};

    static Preference& Instance();
    // Drops the instance so the next Instance() builds and loads a fresh one.
    static void ResetForTests();

    // Loads the stored record, or stores the defaults when there is none. A stored
    // text that is damaged loads what can be read and is kept as a backup first.
    // A record that cannot be read, or a damaged one that cannot be backed up, is left
    // as it is: play goes on with the defaults (or what could be read) in memory, and
    // nothing is written under DATA for the rest of the session.
    void LoadData();
    // Writes the record, its balance with the coins promised and not yet landed (Wallet). False
    // when it did not reach the store: the write failed, or this session keeps the stored record
    // untouched; SaveProblem() says why.
    bool SaveData();
    // Empty while progress is being saved; otherwise a short reason that follows
    // "Progress can't be saved: ". Set by a failed save and by a load that must leave the
    // stored record untouched; cleared by the next save that succeeds.
    const std::string& SaveProblem() const { return _saveProblem; }

    // Replaces the record with the one `text` holds (another copy of the player's progress):
    // refused, with `why`, when the loader finds it damaged or this session keeps the stored
    // record untouched. The record it replaces is saved and backed up first ("~replaced-" and
    // the time); without a backup nothing is replaced. The caller reloads what shows the record.
    bool ReplaceRecord(std::string_view text, std::string& why);

    // Told the text of every save that reached the store (the cloud save sends it on); null
    // for none.
    using SavedListener = void (*)(std::string_view text);
    static void SetSavedListener(SavedListener listener) { _savedListener = listener; }

  private:
    Preference() = default;
    static std::unique_ptr<Preference>& Slot();
    // Keeps the stored record untouched for the rest of the session, for `reason`.
    void KeepStoredRecord(std::string reason);

    static inline SavedListener _savedListener = nullptr;

    std::string _saveProblem;
    // Non-empty while the stored record must not be replaced: the reason saves give.
    std::string _writeRefused;
    bool _refusalLogged = false;
};

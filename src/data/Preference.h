#pragma once
#include <memory>
#include <string>

#include "data/DataGame.h"
#include "data/Utf8StringWriter.h"

// Holder of the one player record. Made and loaded on first access; the record is
// changed in place by every subsystem and written to the current key-value store
// (engine::KeyValueStore::Current()) under DATA by SaveData().
class Preference {
  public:
    using Utf8StringWriter = ::Utf8StringWriter;

    static constexpr const char* DATA = "Kestrony";

    ::DataGame DataGame;

    static Preference& Instance();
    // Drops the instance so the next Instance() builds and loads a fresh one.
    static void ResetForTests();

    // Loads the stored record, or stores the defaults when there is none. A stored
    // text that is damaged loads what can be read and is kept as a backup first.
    void LoadData();
    // Writes the record; false when the record did not reach the store (the store logs why).
    bool SaveData();
    // "" while all is well, else a short reason fit to follow "Progress can't be saved: ".
    const std::string& SaveProblem() const { return _saveProblem; }

  private:
    Preference() = default;
    static std::unique_ptr<Preference>& Slot();

    std::string _saveProblem;
};

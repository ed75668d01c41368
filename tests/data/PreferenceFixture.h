#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/Preference.h"
#include "engine/store/MemoryKeyValueStore.h"

// Runs each test against its own in-memory store and a fresh Preference.
class PreferenceFixture : public ::testing::Test {
  public:
    // A record text with the declaration and the root around `fields`.
    static std::string Record(std::string_view fields) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DataGame>" + std::string(fields) +
               "</DataGame>";
    }

  protected:
    void SetUp() override {
        engine::KeyValueStore::SetCurrent(&store);
        Preference::ResetForTests();
    }
    void TearDown() override {
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
    }

    // Stores `text` as the record and loads it the way the game does on first access.
    DataGame& LoadStored(std::string_view text) {
        store.SetString(Preference::DATA, text);
        Preference::ResetForTests();
        return Preference::Instance().DataGame;
    }

    int BackupCount() const { return static_cast<int>(store.Keys().size()) - 1; }

    engine::MemoryKeyValueStore store;
};

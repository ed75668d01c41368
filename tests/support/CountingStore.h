#pragma once
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryKeyValueStore.h"

// An in-memory store that counts writes, installed as the current store for one test.
class CountingStore : public engine::KeyValueStore {
  public:
    CountingStore() { engine::KeyValueStore::SetCurrent(this); }
    ~CountingStore() override { engine::KeyValueStore::SetCurrent(nullptr); }
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    std::string GetString(std::string_view key) const override { return inner.GetString(key); }
    bool SetString(std::string_view key, std::string_view value) override {
        // Only the record's writes count: the local game-services client keeps a key of its own.
        if (key != "GameServices") ++writes;
        return inner.SetString(key, value);
    }
    int writes = 0;
    engine::MemoryKeyValueStore inner;
};

#pragma once
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryKeyValueStore.h"

// An in-memory store whose writes fail while `failWrites` is set (as a full disk or a refused
// browser storage would), counting every write it was asked for.
class FailingStore : public engine::KeyValueStore {
  public:
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    std::string GetString(std::string_view key) const override { return inner.GetString(key); }
    bool SetString(std::string_view key, std::string_view value) override {
        ++writes;
        if (failWrites) return false;
        return inner.SetString(key, value);
    }
    bool failWrites = true;
    int writes = 0;
    engine::MemoryKeyValueStore inner;
};

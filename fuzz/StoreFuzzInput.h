#pragma once
// Shared by the fuzz targets that load a value from the key-value store: one store in memory,
// installed before the first input with the log silenced, and an input whose first byte, when
// below 8, is taken as three switches (the read fails, writes fail, the value is oversized)
// instead of as text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/store/MemoryKeyValueStore.h"
#include "engine/util/Log.h"

struct StoreFuzzInput {
    std::string_view text;
    bool readFails = false;
    bool writesFail = false;
    bool oversized = false;

    StoreFuzzInput(const uint8_t* data, size_t size)
        : text(reinterpret_cast<const char*>(data), size) {
        if (text.empty() || static_cast<unsigned char>(text.front()) >= 8) return;
        const unsigned control = static_cast<unsigned char>(text.front());
        text.remove_prefix(1);
        readFails = control & 1;
        writesFail = control & 2;
        oversized = control & 4;
    }

    static engine::MemoryKeyValueStore& Store() {
        static engine::MemoryKeyValueStore store;
        return store;
    }
    static void Install() {
        engine::Log::SetLevel(engine::LogLevel::None);
        engine::KeyValueStore::SetCurrent(&Store());
    }
};

#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Constants shared by ReplayWriter and ReplayReader (the layout is described in
// docs/replay-format.md).
struct ReplayFormat {
    static constexpr uint8_t kMagic[8] = {'K', 'R', 'P', 'L', 'A', 'Y', '\r', '\n'};
    static constexpr uint64_t kVersion = 1;
    enum BlockType : uint8_t { kHeaderBlock = 1, kSecondBlock = 2, kEndBlock = 3 };

    // Limits a reader holds a file to; anything past them is a damaged file.
    static constexpr size_t kMaxFileBytes = 64u << 20;
    static constexpr size_t kMaxBlockBytes = 4u << 20;
    static constexpr size_t kMaxTextBytes = 1u << 20;
    static constexpr size_t kMaxFiles = 16;
    static constexpr uint64_t kMaxFramesPerBlock = 20000;
    static constexpr uint64_t kMaxEventsPerFrame = 4096;
};

}  // namespace engine

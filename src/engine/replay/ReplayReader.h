#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/replay/ReplayTypes.h"

namespace engine {

// Reads a whole replay and checks it before anything plays: the magic, the version, every
// block's checksum and every value's range. A file cut short (a session killed while it
// wrote) reads up to its last whole second; anything else wrong (a foreign or damaged file,
// one past the size limit) is refused with the reason.
class ReplayReader {
  public:
    // One second of play: its frames and the world's hash after the last of them.
    struct Second {
        size_t firstFrame = 0;
        size_t frameCount = 0;
        uint64_t hash = 0;
    };

    bool Open(const std::string& path, std::string& why);
    bool Read(const uint8_t* data, size_t size, std::string& why);

    const ReplayHeader& header() const { return _header; }
    const std::vector<ReplayFrame>& frames() const { return _frames; }
    const std::vector<Second>& seconds() const { return _seconds; }
    // True when the file was cut short of its closing block.
    bool truncated() const { return _truncated; }
    // The hash written when the session ended (when it was not cut short).
    uint64_t endHash() const { return _endHash; }

  private:
    bool ReadSecond(const uint8_t* payload, size_t size, std::string& why);

    ReplayHeader _header;
    std::vector<ReplayFrame> _frames;
    std::vector<Second> _seconds;
    bool _truncated = false;
    uint64_t _endHash = 0;
};

}  // namespace engine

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
    // How the session's local clock moved: from the header's start, on with every frame's step
    // and every clock jump, in ticks (each value held within +-kClockBound).
    struct ClockCourse {
        // The year 7300: no sum of two values within it overflows.
        static constexpr int64_t kClockBound = int64_t{1} << 61;
        int64_t startTicks = 0;  // the header's start
        int64_t gameUnits = 0;   // the frames' steps together
        int64_t jumpTicks = 0;   // the clock jumps together
        int64_t endTicks = 0;    // where it stood after the last frame
        int64_t peakTicks = 0;   // the latest time it read
        int64_t fallTicks = 0;   // how far it ever ran back below an earlier reading
        bool fellADay = false;   // it ran back into a calendar day before one it had read
    };

    bool Open(const std::string& path, std::string& why);
    bool Read(const uint8_t* data, size_t size, std::string& why);
    // Checks all that Read checks and keeps the header and the clock's course, but none of the
    // frames: its memory is the header's and one frame's, whatever the file's length.
    bool Scan(const uint8_t* data, size_t size, std::string& why);

    const ReplayHeader& header() const { return _header; }
    const std::vector<ReplayFrame>& frames() const { return _frames; }
    const std::vector<Second>& seconds() const { return _seconds; }
    // True when the file was cut short of its closing block.
    bool truncated() const { return _truncated; }
    // The hash written when the session ended (when it was not cut short).
    uint64_t endHash() const { return _endHash; }
    const ClockCourse& clock() const { return _clock; }

  private:
    bool ReadAll(const uint8_t* data, size_t size, std::string& why);
    bool ReadSecond(const uint8_t* payload, size_t size, std::string& why);
    void MoveClock(int64_t ticks);

    bool _keepFrames = true;
    size_t _frameCount = 0;
    int64_t _clockUnitsTicks = 0;  // gameUnits as ticks, carried between frames
    ClockCourse _clock;

    ReplayHeader _header;
    std::vector<ReplayFrame> _frames;
    std::vector<Second> _seconds;
    bool _truncated = false;
    uint64_t _endHash = 0;
};

}  // namespace engine

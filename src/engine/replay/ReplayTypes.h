#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What a session reads from outside, one event at a time, in the order it was read.
enum class ReplayEventKind : uint8_t {
    PointerDown = 1,
    PointerMove,
    PointerUp,
    PointerCancel,
    MouseMove,    // without a button
    MouseButton,  // the right and middle buttons
    Key,
    Background,  // went to the background (down) or came back
    Resize,      // the screen's new size in pixels (x, y)
    ClockJump,   // the local clock moved on by `value` ticks besides the game's time
    Outcome,     // an answer from outside the game: `code` names the question, `value` the answer
    Quit,
    InputFrame,  // a turn of the loop that ran no frame (in the background) began
};

struct ReplayEvent {
    ReplayEventKind kind = ReplayEventKind::Quit;
    uint8_t code = 0;   // pointer source, mouse button, key code or outcome question
    bool down = false;  // MouseButton, Key, Background
    int64_t value = 0;  // pointer device, clock ticks or the outcome's answer
    int32_t x = 0;      // positions in quarter pixels (Resize: whole pixels)
    int32_t y = 0;
};

// One frame: its time step, in units of 1/15360 s (a 60 Hz frame is 256), and what came in
// before it ran.
struct ReplayFrame {
    static constexpr int kUnitsPerSecond = 15360;
    uint32_t stepUnits = 256;
    std::vector<ReplayEvent> events;
};

// The state a session started from.
struct ReplayHeader {
    std::string buildId;
    uint64_t seed = 0;
    int64_t clockStartTicks = 0;  // local time at the first frame
    int32_t width = 0;            // the screen at the start, pixels
    int32_t height = 0;
    // Named texts the session read at its start (the stored record, settings files).
    std::vector<std::pair<std::string, std::string>> files;
};

}  // namespace engine

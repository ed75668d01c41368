#pragma once
#include <cstdint>

#include "engine/math/Vec2.h"

namespace engine {

struct ReplayEvent;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels (see Letterbox): origin bottom-left of the viewport, y up
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode : uint8_t { Escape, Space, Return, Backspace, P, Count };

// The player's pointers, read by game code once per frame (static, as Unity's Input).
//
// Mouse and touch are one set of pointers: a finger or the left mouse button makes a touch
// (GetTouch) and the primary one also drives mouse button 0 (GetMouseButton*, mousePosition),
// so code written for either works with both. Platform backends feed real device events and
// drop the copies the system synthesises (mouse events made from touches, touches made from
// the mouse), so nothing counts twice. A press and release within one frame is seen as Began
// (button down) in that frame and Ended (button up) in the next.
class Input {
  public:
    static constexpr int kMaxPointers = 10;

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    // The finger id of the primary pointer (the one behind mouse button 0) while it is down,
    // or -1.
    static int primaryFingerId();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // --- Fed by the platform (and by tests and scripted play) -------------------------------
    enum class Source : uint8_t { Mouse, Touch };
    // Ends the previous frame's edges (downs, ups, Ended touches), then applies the queued
    // scripted events; call once per frame before feeding device events.
    static void BeginFrame();
    // Scripted pointer events (tests, headless play), applied by the next BeginFrame so that
    // the frame that follows sees them.
    enum class Action : uint8_t { Down, Move, Up, KeyDown, KeyUp };
    static void Queue(Action action, int64_t device, Vec2 position);
    // A scripted key press or release, applied by the next BeginFrame as the pointers are.
    static void QueueKey(KeyCode key, bool down);
    // `device` tells pointers of one source apart (finger id; the mouse uses 0). Positions in
    // screen pixels.
    static void PointerDown(Source source, int64_t device, Vec2 position);
    static void PointerMove(Source source, int64_t device, Vec2 position);
    static void PointerUp(Source source, int64_t device, Vec2 position);
    static void PointerCancel(Source source, int64_t device);
    // Mouse motion without a button, and the other mouse buttons (1 right, 2 middle).
    static void MouseMove(Vec2 position);
    static void MouseButton(int button, bool down, Vec2 position);
    static void Key(KeyCode key, bool down);
    // Forgets every pointer and key (a new test, losing focus).
    static void Reset();

    // --- Replays ----------------------------------------------------------------------------
    // Positions are kept to a quarter of a pixel, so that what a recorded session saw is what
    // its replay feeds back, bit for bit.
    static Vec2 Quantize(Vec2 position);
    // While a replay plays, the devices' own events are ignored; Replay() feeds the recorded
    // ones. Each event fed while a session records is noted in it (engine/replay).
    static void IgnoreDevices(bool ignore);
    static void Replay(const ReplayEvent& event);

  private:
    static void ApplyDown(Source source, int64_t device, Vec2 position);
    static void ApplyMove(Source source, int64_t device, Vec2 position);
    static void ApplyUp(Source source, int64_t device, Vec2 position);
    static void ApplyCancel(Source source, int64_t device);
    static void ApplyMouseButton(int button, bool down, Vec2 position);
    static void ApplyKey(KeyCode key, bool down);
    struct Pointer {
        bool active = false;
        Source source = Source::Touch;
        int64_t device = 0;
        int fingerId = 0;
        Vec2 position, previous;
        TouchPhase phase = TouchPhase::Began;
        bool endPending = false;  // released in the frame it began: ends next frame
        bool primary = false;     // drives mouse button 0
    };
    static Pointer* Find(Source source, int64_t device);
    static Pointer _pointers[kMaxPointers];
};

}  // namespace engine

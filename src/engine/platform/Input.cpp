#include "engine/platform/Input.h"

#include <cmath>
#include <vector>

#include "engine/replay/ReplaySession.h"

namespace engine {
namespace {

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct ButtonState {
    bool held = false, down = false, up = false, upPending = false;
};

ButtonState g_buttons[kButtons];
ButtonState g_keys[kKeys];
Vec2 g_mouse;

void Edge(ButtonState& b, bool down) {
    if (down) {
        if (!b.held) b.down = true;
        b.held = true;
        b.upPending = false;
    } else if (b.held) {
        // Released in the frame it was pressed: code sees the press first, the release next frame.
        if (b.down)
            b.upPending = true;
        else {
            b.held = false;
            b.up = true;
        }
    }
}

struct Scripted {
    Input::Action action;
    int64_t device;
    Vec2 position;
};

std::vector<Scripted>& ScriptedQueue() {
    static std::vector<Scripted> queue = [] {
        std::vector<Scripted> q;
        q.reserve(64);
        return q;
    }();
    return queue;
}

void ButtonEdge(int button, bool down) {
    if (button >= 0 && button < kButtons) Edge(g_buttons[button], down);
}

bool g_ignoreDevices = false;
uint32_t g_devicePresses = 0;

int32_t QuarterPixels(float v) {
    // Far outside any screen; kept finite and in range of the recorded form.
    constexpr float kLimit = 4'000'000.f;
    if (!(v > -kLimit)) return static_cast<int32_t>(-kLimit * 4);
    if (!(v < kLimit)) return static_cast<int32_t>(kLimit * 4);
    return static_cast<int32_t>(std::lround(v * 4.f));
}

// Notes an event in the session being recorded, if any.
void Note(ReplayEventKind kind, uint8_t code, bool down, int64_t value, Vec2 position) {
    ReplaySession::NoteInCurrent({.kind = kind,
                                  .code = code,
                                  .down = down,
                                  .value = value,
                                  .x = QuarterPixels(position.x),
                                  .y = QuarterPixels(position.y)});
}

Vec2 FromQuarterPixels(int32_t x, int32_t y) {
    return {static_cast<float>(x) * 0.25f, static_cast<float>(y) * 0.25f};
}

}  // namespace

Input::Pointer Input::_pointers[Input::kMaxPointers];

Input::Pointer* Input::Find(Source source, int64_t device) {
    Pointer* ps = _pointers;
    for (int i = 0; i < kMaxPointers; ++i)
        if (ps[i].active && ps[i].source == source && ps[i].device == device &&
            ps[i].phase != TouchPhase::Ended && ps[i].phase != TouchPhase::Canceled)
            return &ps[i];
    return nullptr;
}

int Input::primaryFingerId() {
    for (const Pointer& p : _pointers)
        if (p.active && p.primary && p.phase != TouchPhase::Ended &&
            p.phase != TouchPhase::Canceled)
            return p.fingerId;
    return -1;
}

void Input::BeginFrame() {
    auto step = [](ButtonState& b) {
        b.down = false;
        b.up = false;
        if (b.upPending) {
            b.upPending = false;
            b.held = false;
            b.up = true;
        }
    };
    for (ButtonState& b : g_buttons) step(b);
    for (ButtonState& k : g_keys) step(k);
    Pointer* ps = _pointers;
    for (int i = 0; i < kMaxPointers; ++i) {
        Pointer& p = ps[i];
        if (!p.active) continue;
        if (p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled) {
            p = Pointer();
            continue;
        }
        p.phase = p.endPending ? TouchPhase::Ended : TouchPhase::Stationary;
        p.endPending = false;
        p.previous = p.position;
    }
    auto& queue = ScriptedQueue();
    for (const Scripted& e : queue) {
        switch (e.action) {
            case Action::Down:
                PointerDown(Source::Touch, e.device, e.position);
                break;
            case Action::Move:
                PointerMove(Source::Touch, e.device, e.position);
                break;
            case Action::Up:
                PointerUp(Source::Touch, e.device, e.position);
                break;
            case Action::KeyDown:
            case Action::KeyUp:
                Key(static_cast<KeyCode>(e.device), e.action == Action::KeyDown);
                break;
        }
    }
    queue.clear();
}

void Input::Queue(Action action, int64_t device, Vec2 position) {
    ScriptedQueue().push_back({action, device, position});
}

void Input::QueueKey(KeyCode key, bool down) {
    ScriptedQueue().push_back(
        {down ? Action::KeyDown : Action::KeyUp, static_cast<int64_t>(key), Vec2{}});
}

void Input::ApplyDown(Source source, int64_t device, Vec2 position) {
    if (Find(source, device)) return;  // already down
    Pointer* ps = _pointers;
    // The lowest finger id not in use, as touch screens number their fingers.
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (int i = 0; i < kMaxPointers; ++i)
            if (ps[i].active && ps[i].fingerId == id) taken = true;
        if (!taken) break;
    }
    bool anyPrimary = false;
    for (int i = 0; i < kMaxPointers; ++i)
        if (ps[i].active && ps[i].primary && ps[i].phase != TouchPhase::Ended) anyPrimary = true;
    for (int i = 0; i < kMaxPointers; ++i) {
        if (ps[i].active) continue;
        Pointer& p = ps[i];
        p.active = true;
        p.source = source;
        p.device = device;
        p.fingerId = id;
        p.position = p.previous = position;
        p.phase = TouchPhase::Began;
        p.endPending = false;
        p.primary = !anyPrimary;
        if (p.primary) {
            g_mouse = position;
            ButtonEdge(0, true);
        }
        return;
    }
}

void Input::ApplyMove(Source source, int64_t device, Vec2 position) {
    Pointer* p = Find(source, device);
    if (!p) {
        if (source == Source::Mouse) g_mouse = position;
        return;
    }
    p->position = position;
    if (p->phase == TouchPhase::Stationary) p->phase = TouchPhase::Moved;
    if (p->primary) g_mouse = position;
}

void Input::ApplyUp(Source source, int64_t device, Vec2 position) {
    Pointer* p = Find(source, device);
    if (!p) return;
    p->position = position;
    if (p->phase == TouchPhase::Began)
        p->endPending = true;
    else
        p->phase = TouchPhase::Ended;
    if (p->primary) {
        g_mouse = position;
        ButtonEdge(0, false);
    }
}

void Input::ApplyCancel(Source source, int64_t device) {
    Pointer* p = Find(source, device);
    if (!p) return;
    p->phase = TouchPhase::Canceled;
    p->endPending = false;
    if (p->primary) ButtonEdge(0, false);
}

void Input::ApplyMouseButton(int button, bool down, Vec2 position) {
    g_mouse = position;
    ButtonEdge(button, down);
}

void Input::ApplyKey(KeyCode key, bool down) {
    const int k = static_cast<int>(key);
    if (k >= 0 && k < kKeys) Edge(g_keys[k], down);
}

Vec2 Input::Quantize(Vec2 position) {
    return FromQuarterPixels(QuarterPixels(position.x), QuarterPixels(position.y));
}

void Input::PointerDown(Source source, int64_t device, Vec2 position) {
    if (g_ignoreDevices) return;
    position = Quantize(position);
    Note(ReplayEventKind::PointerDown, static_cast<uint8_t>(source), false, device, position);
    ApplyDown(source, device, position);
}

void Input::PointerMove(Source source, int64_t device, Vec2 position) {
    if (g_ignoreDevices) return;
    position = Quantize(position);
    Note(ReplayEventKind::PointerMove, static_cast<uint8_t>(source), false, device, position);
    ApplyMove(source, device, position);
}

void Input::PointerUp(Source source, int64_t device, Vec2 position) {
    if (g_ignoreDevices) return;
    position = Quantize(position);
    Note(ReplayEventKind::PointerUp, static_cast<uint8_t>(source), false, device, position);
    ApplyUp(source, device, position);
}

void Input::PointerCancel(Source source, int64_t device) {
    if (g_ignoreDevices) return;
    Note(ReplayEventKind::PointerCancel, static_cast<uint8_t>(source), false, device, Vec2{});
    ApplyCancel(source, device);
}

void Input::MouseMove(Vec2 position) {
    if (g_ignoreDevices) return;
    position = Quantize(position);
    Note(ReplayEventKind::MouseMove, 0, false, 0, position);
    ApplyMove(Source::Mouse, 0, position);
}

void Input::MouseButton(int button, bool down, Vec2 position) {
    if (g_ignoreDevices) return;
    position = Quantize(position);
    Note(ReplayEventKind::MouseButton, static_cast<uint8_t>(button), down, 0, position);
    ApplyMouseButton(button, down, position);
}

void Input::Key(KeyCode key, bool down) {
    if (down && static_cast<int>(key) < kKeys) g_devicePresses |= 1u << static_cast<int>(key);
    if (g_ignoreDevices) return;
    Note(ReplayEventKind::Key, static_cast<uint8_t>(key), down, 0, Vec2{});
    ApplyKey(key, down);
}

void Input::IgnoreDevices(bool ignore) { g_ignoreDevices = ignore; }

uint32_t Input::TakeDeviceKeyPresses() {
    const uint32_t presses = g_devicePresses;
    g_devicePresses = 0;
    return presses;
}

void Input::Replay(const ReplayEvent& e) {
    const Vec2 at = FromQuarterPixels(e.x, e.y);
    const Source source = e.code == 0 ? Source::Mouse : Source::Touch;
    switch (e.kind) {
        case ReplayEventKind::PointerDown:
            ApplyDown(source, e.value, at);
            break;
        case ReplayEventKind::PointerMove:
            ApplyMove(source, e.value, at);
            break;
        case ReplayEventKind::PointerUp:
            ApplyUp(source, e.value, at);
            break;
        case ReplayEventKind::PointerCancel:
            ApplyCancel(source, e.value);
            break;
        case ReplayEventKind::MouseMove:
            ApplyMove(Source::Mouse, 0, at);
            break;
        case ReplayEventKind::MouseButton:
            ApplyMouseButton(e.code, e.down, at);
            break;
        case ReplayEventKind::Key:
            if (e.code < kKeys) ApplyKey(static_cast<KeyCode>(e.code), e.down);
            break;
        default:
            break;  // not the pointers' or keys'
    }
}

void Input::Reset() {
    for (ButtonState& b : g_buttons) b = {};
    for (ButtonState& k : g_keys) k = {};
    Pointer* ps = _pointers;
    for (int i = 0; i < kMaxPointers; ++i) ps[i] = Pointer();
    g_mouse = {};
    ScriptedQueue().clear();
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kButtons && g_buttons[button].held;
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kButtons && g_buttons[button].down;
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kButtons && g_buttons[button].up;
}
Vec2 Input::mousePosition() { return g_mouse; }

int Input::touchCount() {
    const Pointer* ps = _pointers;
    int n = 0;
    for (int i = 0; i < kMaxPointers; ++i) n += ps[i].active ? 1 : 0;
    return n;
}

Touch Input::GetTouch(int index) {
    const Pointer* ps = _pointers;
    int n = 0;
    for (int i = 0; i < kMaxPointers; ++i) {
        if (!ps[i].active) continue;
        if (n++ == index)
            return {ps[i].fingerId, ps[i].position, ps[i].position - ps[i].previous, ps[i].phase};
    }
    return {};
}

bool Input::GetKey(KeyCode key) {
    return static_cast<int>(key) < kKeys && g_keys[static_cast<int>(key)].held;
}
bool Input::GetKeyDown(KeyCode key) {
    return static_cast<int>(key) < kKeys && g_keys[static_cast<int>(key)].down;
}
bool Input::GetKeyUp(KeyCode key) {
    return static_cast<int>(key) < kKeys && g_keys[static_cast<int>(key)].up;
}

}  // namespace engine

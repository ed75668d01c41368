#include "engine/platform/ScriptedInput.h"

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Device numbers of their own, apart from real fingers.
constexpr int64_t kScriptedDevice = int64_t{1} << 50;

}  // namespace

void ScriptedInput::Down(int finger, Vec2 screen) {
    Input::Queue(Input::Action::Down, kScriptedDevice + finger, screen);
}
void ScriptedInput::Move(int finger, Vec2 screen) {
    Input::Queue(Input::Action::Move, kScriptedDevice + finger, screen);
}
void ScriptedInput::Up(int finger, Vec2 screen) {
    Input::Queue(Input::Action::Up, kScriptedDevice + finger, screen);
}

Vec2 ScriptedInput::WorldToScreen(Vec2 world) {
    const Camera* cam = Camera::main();
    return cam ? cam->WorldToScreenPoint(world) : world;
}

void ScriptedInput::DownAtWorld(int finger, Vec2 world) { Down(finger, WorldToScreen(world)); }
void ScriptedInput::MoveToWorld(int finger, Vec2 world) { Move(finger, WorldToScreen(world)); }
void ScriptedInput::UpAtWorld(int finger, Vec2 world) { Up(finger, WorldToScreen(world)); }

void ScriptedInput::PressKey(KeyCode key) {
    Input::QueueKey(key, true);
    Input::QueueKey(key, false);
}

}  // namespace engine

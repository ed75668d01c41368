#pragma once
#include "engine/math/Vec2.h"
#include "engine/platform/Input.h"

namespace engine {

// Simulated fingers for tests and scripted play. Each call is applied at the start of the
// next frame (Input::BeginFrame), so the frame after it sees the press, drag or release.
// World positions go through the main camera at the time of the call.
class ScriptedInput {
  public:
    static void Down(int finger, Vec2 screen);
    static void Move(int finger, Vec2 screen);
    static void Up(int finger, Vec2 screen);
    static void DownAtWorld(int finger, Vec2 world);
    static void MoveToWorld(int finger, Vec2 world);
    static void UpAtWorld(int finger, Vec2 world);
    // A key pressed and released: the next frame sees it go down, the one after it come up.
    static void PressKey(KeyCode key);
    // The screen point of a world point through the main camera (itself without one).
    static Vec2 WorldToScreen(Vec2 world);
};

}  // namespace engine

#pragma once
#include <array>

#include "engine/math/Vec2.h"

class FrameGame;
class Canon;
class Ball;

// What a player sees of the play field at one moment, turned into where the balls will be: each
// ball in play flies a parabola under its gravity, bounces off the side walls with its speed
// kept and gets the same kick at every floor contact, so its path is known in closed form. From
// that path come the time windows in which a ball is low enough to touch the cannon, with the
// cannon positions it makes deadly in each, and the point where a bullet fired now meets it.
class FieldForecast {
  public:
    static constexpr int kMaxBalls = 48;
    static constexpr int kMaxWindows = kMaxBalls * 3;
    // How far ahead the windows go, seconds.
    static constexpr float kHorizon = 1.6f;
    // The cannon closes 60 % of the way to the finger every 0.02 s step: a time constant of
    // about 22 ms.
    static constexpr float kGlideTime = 0.0218f;

    // The field and the cannon as they stand now.
    struct Shape {
        float halfWidth = 2.8125f;
        float floorTop = -4.21875f;
        // The cannon's trigger area relative to its x, and its height above the floor.
        float canonLeft = -0.35f, canonRight = 0.35f, canonHeight = 0.66f;
        float canonX = 0.f;
        // The lowest and highest x the finger can put the cannon at.
        float canonMin = -2.46f, canonMax = 2.46f;
        float muzzleY = -3.28f;
        float bulletSpeed = 18.f;
    };

    // One ball's motion: position and velocity now, radius, downward acceleration and the
    // upward speed of its floor kick.
    struct Motion {
        engine::Vec2 position, velocity;
        float radius = 0.f;
        float gravity = 6.867f;
        float kick = 5.f;
        float hearth = 1.f;
        int size = 0;
        bool inPlay = false;  // solid and falling; false while it slides in from a wall
        const Ball* ball = nullptr;
    };

    // A time span in which a ball is low enough to touch the cannon, and the open range of
    // cannon centres (x) it touches meanwhile.
    struct Window {
        float start, end;
        float left, right;
        int ball;
    };

    // Where a bullet fired now from the cannon meets a ball, if it does.
    struct Aim {
        bool reachable = false;
        float x = 0.f;      // the ball's centre when the bullet arrives
        float reach = 0.f;  // how far from that centre a bullet still hits
        float time = 0.f;   // the bullet's flight
    };

    // Reads the field's balls and the cannon. `latency` is how late the cannon answers a
    // decision made now (a frame of input).
    void Capture(const FrameGame& field, const Canon& canon, float latency);
    // A field given by hand (tests, benchmarks).
    void Set(const Shape& shape, const Motion* balls, int count, float latency);

    const Shape& shape() const { return _shape; }
    int ballCount() const { return _ballCount; }
    const Motion& ball(int i) const { return _balls[static_cast<size_t>(i)]; }
    int windowCount() const { return _windowCount; }
    const Window& window(int i) const { return _windows[static_cast<size_t>(i)]; }
    const Aim& aim(int i) const { return _aims[static_cast<size_t>(i)]; }

    // A ball's centre `t` seconds from now.
    engine::Vec2 PositionAt(const Motion& m, float t) const;
    // Height of a ball's lowest point above the floor, `t` seconds from now.
    float BottomAt(const Motion& m, float t) const;
    // When the ball next touches the floor, seconds from now.
    float TimeToLand(const Motion& m) const;

    // The earliest time at which a cannon sent now towards `x` (gliding there and staying) is
    // touched by a ball; kHorizon when it is not touched within the forecast.
    float SafeTime(float x) const;
    // Where the cannon is `t` seconds after being sent towards `x`.
    float CannonAt(float x, float t) const;

  private:
    void AddWindows(int index);
    void AddWindow(int index, float start, float end, float reach);
    void AimAt(int index);
    // A ball's x folded back between the walls from where it would be without them.
    float Fold(const Motion& m, float unfolded) const;
    // When the cannon gliding from its x towards `target` passes `p` (strictly between).
    float PassTime(float target, float p) const;

    Shape _shape;
    float _latency = 0.f;
    int _ballCount = 0;
    int _windowCount = 0;
    std::array<Motion, kMaxBalls> _balls{};
    std::array<Aim, kMaxBalls> _aims{};
    std::array<Window, kMaxWindows> _windows{};
};

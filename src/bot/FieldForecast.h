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
    static constexpr int kMaxBalls = 48;  // balls and bombs together
    // Each low span of a ball is cut into pieces this long, each with the cannon positions the
    // ball reaches during that piece only.
    static constexpr float kPiece = 0.08f;
    static constexpr int kMaxWindows = kMaxBalls * 24;
    // How far ahead the windows go, seconds.
    static constexpr float kHorizon = 1.6f;
    // The cannon closes a share of the way to the finger at every physics step (60 % at
    // 0.02 s); after this many steps it stands where it was sent, to well under a millimetre.
    static constexpr int kGlideSteps = 8;

    // The half-width of a 9:16 field (half-height 5), the shape a hand-made field starts from;
    // Capture takes the real field's HorzExtent.
    static constexpr float kNineBySixteenHalfWidth = 5.f * 9.f / 16.f;

    // The field and the cannon as they stand now (by default a 9:16 field).
    struct Shape {
        float halfWidth = kNineBySixteenHalfWidth;
        float floorTop = -4.21875f;
        // The cannon's trigger area relative to its x, and its height above the floor.
        float canonLeft = -0.35f, canonRight = 0.35f, canonHeight = 0.66f;
        float canonX = 0.f;
        // The lowest and highest x the finger can put the cannon at.
        float canonMin = -2.46f, canonMax = 2.46f;
        float muzzleY = -3.28f;
        float bulletSpeed = 18.f;
        float step = 0.02f;  // the physics step, seconds
        float glide = 0.6f;  // the share of the way the cannon closes each step
    };

    // One ball's motion: position and velocity now, radius, downward acceleration and the
    // upward speed of its floor kick.
    struct Motion {
        engine::Vec2 position, velocity;
        float radius = 0.f;
        float gravity = 6.867f;
        float kick = 5.f;
        int size = 0;
        bool inPlay = false;  // solid and falling; false while it slides in from a wall
        bool bomb = false;    // a boss bomb: deadly like a ball, but bullets pass it by
        const Ball* ball = nullptr;
    };

    // A piece of time in which a ball is low enough to touch the cannon, and the open range of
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

    // Reads the field's balls and the cannon as the last physics step left them; times are
    // counted from that step. The finger's next move reaches the cannon at the next step.
    // While the cannon is protected (after a second chance) no ball can end the run.
    void Capture(const FrameGame& field, const Canon& canon);
    // A field given by hand (tests, benchmarks).
    void Set(const Shape& shape, const Motion* balls, int count, float protectedFor = 0.f);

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

  private:
    void Analyse();
    void AddWindows(int index);
    void AddWindow(int index, float start, float end);
    void AddPiece(int index, float start, float end);
    // How far from a ball's centre, across, it reaches at the cannon's top while its lowest
    // point is `bottom` above the floor.
    float Reach(const Motion& m, float bottom) const;
    void AimAt(int index);
    // A ball's x folded back between the walls from where it would be without them.
    float Fold(const Motion& m, float unfolded) const;
    void SampleGlide(int index);

    // Where each ball is at the steps of the cannon's glide, and how far across it reaches at
    // the cannon's top then (0: above it).
    struct Sample {
        float x, reach;
    };

    Shape _shape;
    float _protectedUntil = 0.f;
    int _ballCount = 0;
    int _windowCount = 0;
    std::array<Motion, kMaxBalls> _balls{};
    std::array<Aim, kMaxBalls> _aims{};
    std::array<Window, kMaxWindows> _windows{};
    std::array<std::array<Sample, kGlideSteps>, kMaxBalls> _glide{};
};

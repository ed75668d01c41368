#include "content/skeletons/CannonSkeletons.h"

#include <algorithm>
#include <string>

#include "content/art/CannonArt.h"
#include "content/skeletons/SkeletonArt.h"
#include "content/skeletons/SkeletonNames.h"
#include "engine/skeleton/SkeletonError.h"

namespace content::skeletons {
namespace {

using art::CannonAttachment;
using art::CannonRig;
using engine::Color;
using engine::Curve;
using engine::Vec2;

constexpr float kPixelsPerUnit = 100.f;
constexpr Vec2 Units(Vec2 px) { return {px.x / kPixelsPerUnit, px.y / kPixelsPerUnit}; }

// Where the barrels' mouths are in the barrel picture (pixels from its centre, y up), as the
// barrel art lays them out, and how each cannon kicks.
struct CannonFeel {
    int mouths;
    Vec2 mouth[4];
    float flashScale;  // relative to the picture's natural size
    float recoil;      // barrel travel, units
    float firePeriod;  // seconds per shot cycle
    float squash;      // body squash on a shot (fraction)
    float idlePeriod;  // seconds per breath
};

const CannonFeel kFeel[10] = {
    {1, {{0, 60}}, 0.85f, 0.14f, 0.20f, 0.05f, 1.7f},                      // 0 one barrel
    {2, {{-15, 60}, {15, 60}}, 0.7f, 0.12f, 0.20f, 0.05f, 1.6f},           // 1 twin
    {1, {{0, 50}}, 1.3f, 0.20f, 0.30f, 0.09f, 1.9f},                       // 2 mortar
    {3, {{-24, 50}, {0, 60}, {24, 50}}, 0.6f, 0.12f, 0.20f, 0.05f, 1.6f},  // 3 triple fan
    {1, {{0, 60}}, 0.85f, 0.14f, 0.20f, 0.05f, 1.7f},                      // 4 rockets
    {1, {{0, 62}}, 0.6f, 0.10f, 0.16f, 0.04f, 1.5f},                       // 5 slim, laser
    {2, {{-15, 60}, {15, 60}}, 0.7f, 0.12f, 0.20f, 0.05f, 1.6f},           // 6 twin, rockets
    {3, {{-24, 50}, {0, 60}, {24, 50}}, 0.6f, 0.12f, 0.20f, 0.05f, 1.6f},  // 7 triple, laser
    {4, {{-21, 56}, {-7, 56}, {7, 56}, {21, 56}}, 0.45f, 0.06f, 0.10f, 0.03f, 1.4f},  // 8 gatling
    {2, {{-17, 58}, {17, 58}}, 0.9f, 0.16f, 0.26f, 0.07f, 2.0f},  // 9 heavy, laser
};

// Recoil timing: the kick takes this fraction of a cycle, the return most of the rest.
constexpr float kKick = 0.15f;
constexpr float kSettle = 0.7f;
// The flash fades over this fraction of a cycle.
constexpr float kFlash = 0.4f;

}  // namespace

std::unique_ptr<engine::SkeletonData> BuildCannonSkeleton(int id) {
    if (id < 0 || id >= kCannonCount)
        throw engine::SkeletonError("no cannon " + std::to_string(id));
    using R = CannonRig;
    const CannonFeel& f = kFeel[id];
    const CannonAttachment kind = art::kCannonAttachment[id];
    const std::string dir = "Images/Gameplay/Cannon/" + std::to_string(id) + "/";

    auto data = std::make_unique<engine::SkeletonData>("cannon_" + std::to_string(id));
    engine::SkeletonData& d = *data;

    // The body bone sits low in the body picture so that it breathes up from the base.
    const Vec2 bodyPivot{R::kBody.x, R::kBody.y - 46.f};
    const int root = d.AddBone("root");
    const int base = d.AddBone("base", root, {Units(R::kBase).x, Units(R::kBase).y});
    const int wheelL = d.AddBone("wheel_l", root, {Units(R::kWheelL).x, Units(R::kWheelL).y});
    const int wheelR = d.AddBone("wheel_r", root, {Units(R::kWheelR).x, Units(R::kWheelR).y});
    const int body = d.AddBone("body", root, {Units(bodyPivot).x, Units(bodyPivot).y});
    const Vec2 barrelAt = Units(R::kBarrel - bodyPivot);
    const int barrel = d.AddBone("barrel", body, {barrelAt.x, barrelAt.y});
    const Vec2 muzzleAt = Units(R::kMuzzle - R::kBarrel);
    d.AddBone(kMuzzleBone, barrel, {muzzleAt.x, muzzleAt.y});
    // Flashes ride one bone at the first mouth's height; each sits a little above its mouth.
    const float flashY = f.mouth[0].y;
    const int flash = d.AddBone("flash", barrel, {0.f, Units({0.f, flashY}).y});

    // Arms: their bones sit at the beam or rocket start, the pictures hang below.
    int armL = -1, armR = -1;
    if (kind != CannonAttachment::None) {
        const bool laser = kind == CannonAttachment::Laser;
        const Vec2 tipL = laser ? R::kLaserTipL : R::kRocketLaunchL;
        const Vec2 tipR = laser ? R::kLaserTipR : R::kRocketLaunchR;
        const Vec2 partL = laser ? R::kArmL : R::kPodL;
        const Vec2 partR = laser ? R::kArmR : R::kPodR;
        const char* nameL = laser ? kLaserLeftSlot : kRocketLeftSlot;
        const char* nameR = laser ? kLaserRightSlot : kRocketRightSlot;
        armL = d.AddBone(nameL, body, {Units(tipL - bodyPivot).x, Units(tipL - bodyPivot).y});
        armR = d.AddBone(nameR, body, {Units(tipR - bodyPivot).x, Units(tipR - bodyPivot).y});
        d.AddAttachment(d.AddSlot(nameL, armL), {nameL, dir + nameL, Units(partL - tipL)});
        d.AddAttachment(d.AddSlot(nameR, armR), {nameR, dir + nameR, Units(partR - tipR)});
    }

    d.AddAttachment(d.AddSlot("barrel", barrel), {"barrel", dir + "barrel"});

    int flashSlots[4] = {-1, -1, -1, -1};
    for (int m = 0; m < f.mouths; ++m) {
        const std::string name = "flash_" + std::to_string(m);
        flashSlots[m] = d.AddSlot(name, flash, Color(1.f, 1.f, 1.f, 0.f));
        const Vec2 at = Units({f.mouth[m].x, f.mouth[m].y - flashY + 20.f * f.flashScale});
        d.AddAttachment(flashSlots[m],
                        {name, kMuzzleFlashImage, at, 0.f, {f.flashScale, f.flashScale}});
    }

    d.AddAttachment(d.AddSlot("body", body), {"body", dir + "body", Units(R::kBody - bodyPivot)});
    d.AddAttachment(d.AddSlot("base", base), {"base", dir + "base"});
    d.AddAttachment(d.AddSlot(kWheelLeftSlot, wheelL), {"wheel", dir + "wheel"});
    d.AddAttachment(d.AddSlot(kWheelRightSlot, wheelR), {"wheel", dir + "wheel"});

    const Curve ease = Curve::EaseInOut();

    // Idle: the body breathes up and a little in, the barrel lags a touch behind, arms sway.
    {
        const float t = f.idlePeriod;
        engine::Animation& a = d.AddAnimation(kCannonIdle);
        a.ScaleKey(body, 0.f, {1.f, 1.f}, ease)
            .ScaleKey(body, t * 0.5f, {0.99f, 1.035f}, ease)
            .ScaleKey(body, t, {1.f, 1.f});
        a.TranslateKey(barrel, 0.f, {0.f, 0.f}, ease)
            .TranslateKey(barrel, t * 0.6f, {0.f, 0.025f}, ease)
            .TranslateKey(barrel, t, {0.f, 0.f});
        if (armL >= 0) {
            if (kind == CannonAttachment::Laser) {
                a.RotateKey(armL, 0.f, 0.f, ease)
                    .RotateKey(armL, t * 0.5f, 3.f, ease)
                    .RotateKey(armL, t, 0.f);
                a.RotateKey(armR, 0.f, 0.f, ease)
                    .RotateKey(armR, t * 0.5f, -3.f, ease)
                    .RotateKey(armR, t, 0.f);
            } else {
                a.TranslateKey(armL, 0.f, {0.f, 0.f}, ease)
                    .TranslateKey(armL, t * 0.4f, {0.f, 0.03f}, ease)
                    .TranslateKey(armL, t, {0.f, 0.f});
                a.TranslateKey(armR, 0.f, {0.f, 0.f}, ease)
                    .TranslateKey(armR, t * 0.6f, {0.f, 0.03f}, ease)
                    .TranslateKey(armR, t, {0.f, 0.f});
            }
        }
    }

    // Firing: each cycle the barrel snaps back and springs home, the body squashes, the base
    // presses, and a flash blooms and fades at every mouth.
    {
        const float t = f.firePeriod;
        engine::Animation& a = d.AddAnimation(kCannonFire);
        a.TranslateKey(barrel, 0.f, {0.f, 0.f}, Curve::EaseOut())
            .TranslateKey(barrel, t * kKick, {0.f, -f.recoil}, ease)
            .TranslateKey(barrel, t * kSettle, {0.f, 0.f});
        a.ScaleKey(body, 0.f, {1.f, 1.f}, Curve::EaseOut())
            .ScaleKey(body, t * kKick, {1.f + f.squash * 0.6f, 1.f - f.squash}, ease)
            .ScaleKey(body, t * kSettle, {1.f, 1.f});
        a.ScaleKey(base, 0.f, {1.f, 1.f}, Curve::EaseOut())
            .ScaleKey(base, t * kKick, {1.f + f.squash * 0.3f, 1.f - f.squash * 0.5f}, ease)
            .ScaleKey(base, t * kSettle, {1.f, 1.f});
        // Fast cycles keep the flash a few frames long so that it still reads.
        const float flashEnd = std::max(t * kFlash, std::min(0.06f, t * 0.8f));
        a.ScaleKey(flash, 0.f, {0.6f, 0.6f}, Curve::EaseOut())
            .ScaleKey(flash, flashEnd * 0.4f, {1.15f, 1.15f})
            .ScaleKey(flash, flashEnd, {0.8f, 0.8f})
            .ScaleKey(flash, t, {0.6f, 0.6f});
        for (int m = 0; m < f.mouths; ++m) {
            a.ColorKey(flashSlots[m], 0.f, Color(1.f, 1.f, 1.f, 1.f), Curve::EaseIn())
                .ColorKey(flashSlots[m], flashEnd, Color(1.f, 1.f, 1.f, 0.f));
        }
        if (armL >= 0 && kind == CannonAttachment::Rocket) {
            // The pods shiver with each shot.
            a.TranslateKey(armL, 0.f, {0.f, 0.f})
                .TranslateKey(armL, t * kKick, {0.f, -0.02f}, ease)
                .TranslateKey(armL, t * kSettle, {0.f, 0.f});
            a.TranslateKey(armR, 0.f, {0.f, 0.f})
                .TranslateKey(armR, t * kKick, {0.f, -0.02f}, ease)
                .TranslateKey(armR, t * kSettle, {0.f, 0.f});
        }
        a.SetDuration(t);
    }
    return data;
}

}  // namespace content::skeletons

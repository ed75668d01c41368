#include "content/skeletons/BossSkeletons.h"

#include <string>

#include "content/art/BossArt.h"
#include "content/skeletons/SkeletonNames.h"
#include "engine/skeleton/SkeletonError.h"

namespace content::skeletons {
namespace {

using engine::Color;
using engine::Curve;
using engine::SkeletonData;
using engine::Vec2;

constexpr float kPixelsPerUnit = 100.f;
constexpr Vec2 Units(Vec2 px) { return {px.x / kPixelsPerUnit, px.y / kPixelsPerUnit}; }
engine::BonePose At(Vec2 px, float rotation = 0.f) {
    return {px.x / kPixelsPerUnit, px.y / kPixelsPerUnit, rotation};
}

const Curve kEase = Curve::EaseInOut();
const Color kHurt{1.f, 0.35f, 0.35f, 1.f};
const Color kWhite = Color::White();

// The hurt flashes of a death: red and back, `count` times from `from` every `every` seconds.
void Flashes(engine::Animation& a, int slot, float from, float every, int count) {
    a.ColorKey(slot, 0.f, kWhite);
    for (int i = 0; i < count; ++i) {
        a.ColorKey(slot, from + every * i, kHurt, Curve::EaseOut());
        a.ColorKey(slot, from + every * (i + 0.5f), kWhite);
    }
}

// A shudder: the bone rotates ±`degrees` with decreasing strength over [from, to].
void Shudder(engine::Animation& a, int bone, float from, float to, float degrees, int swings) {
    a.RotateKey(bone, from, 0.f);
    const float step = (to - from) / static_cast<float>(swings + 1);
    for (int i = 1; i <= swings; ++i) {
        const float fade = 1.f - static_cast<float>(i - 1) / static_cast<float>(swings);
        a.RotateKey(bone, from + step * i, (i % 2 ? degrees : -degrees) * fade, kEase);
    }
    a.RotateKey(bone, to, 0.f);
}

std::string Part(int id, const char* name) {
    return "Images/Gameplay/Boss/" + std::to_string(id) + "/" + name;
}

// Boss 1, the horned flyer (art::Boss1Rig). Bones: root ─ body ─ wing_l, wing_r, horn_l,
// horn_r, arm_l, arm_r, eye_l, eye_r, mouth, bomb. Slots, back to front: wing_l, wing_r,
// horn_l, horn_r, body, arm_l, arm_r, eye_l, eye_r, mouth. Wings, horns and arms hinge where
// they meet the body.
std::unique_ptr<SkeletonData> Flyer() {
    using R = art::Boss1Rig;
    auto data = std::make_unique<SkeletonData>("boss_1");
    SkeletonData& d = *data;
    const Vec2 pivot{0.f, -90.f};  // the body breathes up from its bottom
    auto rel = [&](Vec2 p) { return At(p - pivot); };
    const Vec2 wingHinge{52.f, -5.f}, hornBase{0.f, -30.f}, shoulder{25.f, 19.f};
    auto mirror = [](Vec2 v) { return Vec2{-v.x, v.y}; };

    const int root = d.AddBone("root");
    const int body = d.AddBone("body", root, At(pivot));
    const int wingL = d.AddBone("wing_l", body, rel(R::kWingL + wingHinge));
    const int wingR = d.AddBone("wing_r", body, rel(R::kWingR + mirror(wingHinge)));
    const int hornL = d.AddBone("horn_l", body, rel(R::kHornL + hornBase));
    const int hornR = d.AddBone("horn_r", body, rel(R::kHornR + hornBase));
    const int armL = d.AddBone("arm_l", body, rel(R::kArmL + shoulder));
    const int armR = d.AddBone("arm_r", body, rel(R::kArmR + mirror(shoulder)));
    const int eyeL = d.AddBone("eye_l", body, rel(R::kEyeL));
    const int eyeR = d.AddBone("eye_r", body, rel(R::kEyeR));
    const int mouth = d.AddBone(kBossMouthBone, body, rel(R::kMouth));
    d.AddBone(kBossBombBone, body, rel(R::kBombEmitter));

    const int wingSlotL = d.AddSlot("wing_l", wingL);
    d.AddAttachment(wingSlotL, {"wing_l", Part(1, "wing_l"), Units(-wingHinge)});
    const int wingSlotR = d.AddSlot("wing_r", wingR);
    d.AddAttachment(wingSlotR, {"wing_r", Part(1, "wing_r"), Units(-mirror(wingHinge))});
    d.AddAttachment(d.AddSlot("horn_l", hornL), {"horn_l", Part(1, "horn_l"), Units(-hornBase)});
    d.AddAttachment(d.AddSlot("horn_r", hornR), {"horn_r", Part(1, "horn_r"), Units(-hornBase)});
    const int bodySlot = d.AddSlot("body", body);
    d.AddAttachment(bodySlot, {"body", Part(1, "body"), Units(-pivot)});
    const int armSlotL = d.AddSlot("arm_l", armL);
    d.AddAttachment(armSlotL, {"arm_l", Part(1, "arm_l"), Units(-shoulder)});
    const int armSlotR = d.AddSlot("arm_r", armR);
    d.AddAttachment(armSlotR, {"arm_r", Part(1, "arm_r"), Units(-mirror(shoulder))});
    const int eyeSlotL = d.AddSlot("eye_l", eyeL);
    d.AddAttachment(eyeSlotL, {"eye", Part(1, "eye")});
    const int eyeSlotR = d.AddSlot("eye_r", eyeR);
    d.AddAttachment(eyeSlotR, {"eye", Part(1, "eye")});
    const int mouthSlot = d.AddSlot("mouth", mouth);
    d.AddAttachment(mouthSlot, {"mouth", Part(1, "mouth")});

    // Idle, 2.4 s: four wing beats, a slow breath with a bob, arms paddle, one blink.
    {
        engine::Animation& a = d.AddAnimation(kBossIdle);
        for (int beat = 0; beat <= 4; ++beat) {
            const float t = beat * 0.6f;
            a.RotateKey(wingL, t, 0.f, kEase).RotateKey(wingR, t, 0.f, kEase);
            if (beat < 4)
                a.RotateKey(wingL, t + 0.3f, -24.f, kEase).RotateKey(wingR, t + 0.3f, 24.f, kEase);
        }
        a.TranslateKey(body, 0.f, {0, 0}, kEase)
            .TranslateKey(body, 1.2f, {0, 0.08f}, kEase)
            .TranslateKey(body, 2.4f, {0, 0});
        a.ScaleKey(body, 0.f, {1, 1}, kEase)
            .ScaleKey(body, 1.2f, {0.98f, 1.03f}, kEase)
            .ScaleKey(body, 2.4f, {1, 1});
        a.RotateKey(armL, 0.f, 0.f, kEase)
            .RotateKey(armL, 1.2f, 12.f, kEase)
            .RotateKey(armL, 2.4f, 0.f);
        a.RotateKey(armR, 0.f, 0.f, kEase)
            .RotateKey(armR, 1.2f, -12.f, kEase)
            .RotateKey(armR, 2.4f, 0.f);
        for (int eye : {eyeL, eyeR})
            a.ScaleKey(eye, 0.f, {1, 1})
                .ScaleKey(eye, 1.9f, {1, 1}, kEase)
                .ScaleKey(eye, 2.0f, {1.05f, 0.1f}, kEase)
                .ScaleKey(eye, 2.12f, {1, 1});
        a.RotateKey(hornL, 0.f, 0.f, kEase)
            .RotateKey(hornL, 1.2f, 5.f, kEase)
            .RotateKey(hornL, 2.4f, 0.f);
        a.RotateKey(hornR, 0.f, 0.f, kEase)
            .RotateKey(hornR, 1.2f, -5.f, kEase)
            .RotateKey(hornR, 2.4f, 0.f);
    }
    // Fire, 0.9 s once: crouch with wings raised, then a lunge with the mouth wide.
    {
        engine::Animation& a = d.AddAnimation(kBossFire);
        a.ScaleKey(body, 0.f, {1, 1}, kEase)
            .ScaleKey(body, 0.3f, {1.1f, 0.88f}, Curve::EaseOut())
            .ScaleKey(body, 0.45f, {0.94f, 1.1f}, kEase)
            .ScaleKey(body, 0.9f, {1, 1});
        a.TranslateKey(body, 0.f, {0, 0}, kEase)
            .TranslateKey(body, 0.3f, {0, 0.06f}, Curve::EaseOut())
            .TranslateKey(body, 0.45f, {0, -0.12f}, kEase)
            .TranslateKey(body, 0.9f, {0, 0});
        a.ScaleKey(mouth, 0.f, {1, 1})
            .ScaleKey(mouth, 0.3f, {0.9f, 0.7f}, Curve::EaseOut())
            .ScaleKey(mouth, 0.45f, {1.15f, 1.6f}, kEase)
            .ScaleKey(mouth, 0.7f, {1.15f, 1.6f}, kEase)
            .ScaleKey(mouth, 0.9f, {1, 1});
        for (int eye : {eyeL, eyeR})
            a.ScaleKey(eye, 0.f, {1, 1})
                .ScaleKey(eye, 0.3f, {1.05f, 0.75f}, kEase)
                .ScaleKey(eye, 0.45f, {1.2f, 1.2f}, kEase)
                .ScaleKey(eye, 0.9f, {1, 1});
        a.RotateKey(wingL, 0.f, 0.f, kEase)
            .RotateKey(wingL, 0.3f, 28.f, Curve::EaseOut())
            .RotateKey(wingL, 0.45f, -36.f, kEase)
            .RotateKey(wingL, 0.9f, 0.f);
        a.RotateKey(wingR, 0.f, 0.f, kEase)
            .RotateKey(wingR, 0.3f, -28.f, Curve::EaseOut())
            .RotateKey(wingR, 0.45f, 36.f, kEase)
            .RotateKey(wingR, 0.9f, 0.f);
        a.RotateKey(armL, 0.f, 0.f, kEase)
            .RotateKey(armL, 0.3f, -30.f, Curve::EaseOut())
            .RotateKey(armL, 0.45f, 40.f, kEase)
            .RotateKey(armL, 0.9f, 0.f);
        a.RotateKey(armR, 0.f, 0.f, kEase)
            .RotateKey(armR, 0.3f, 30.f, Curve::EaseOut())
            .RotateKey(armR, 0.45f, -40.f, kEase)
            .RotateKey(armR, 0.9f, 0.f);
        a.RotateKey(hornL, 0.f, 0.f)
            .RotateKey(hornL, 0.3f, 12.f, kEase)
            .RotateKey(hornL, 0.9f, 0.f);
        a.RotateKey(hornR, 0.f, 0.f)
            .RotateKey(hornR, 0.3f, -12.f, kEase)
            .RotateKey(hornR, 0.9f, 0.f);
    }
    // Die, 1.9 s once: shudders red, the eyes shut, wings droop and the body slumps.
    {
        engine::Animation& a = d.AddAnimation(kBossDie);
        Shudder(a, body, 0.f, 1.2f, 9.f, 8);
        a.ScaleKey(body, 0.f, {1, 1})
            .ScaleKey(body, 0.15f, {1.12f, 0.9f}, Curve::EaseOut())
            .ScaleKey(body, 1.2f, {1.05f, 0.95f}, kEase)
            .ScaleKey(body, 1.9f, {1.14f, 0.82f});
        for (int slot : {bodySlot, wingSlotL, wingSlotR, armSlotL, armSlotR, mouthSlot})
            Flashes(a, slot, 0.05f, 0.3f, 5);
        // Eyes pop wide, then droop half shut and tilt apart: dazed.
        for (int eye : {eyeL, eyeR}) {
            const float tilt = eye == eyeL ? 14.f : -14.f;
            a.ScaleKey(eye, 0.f, {1, 1})
                .ScaleKey(eye, 0.12f, {1.3f, 1.3f}, Curve::EaseOut())
                .ScaleKey(eye, 1.0f, {1.15f, 1.15f})
                .ScaleKey(eye, 1.4f, {1.12f, 0.45f}, kEase);
            a.RotateKey(eye, 0.f, 0.f).RotateKey(eye, 1.0f, 0.f).RotateKey(eye, 1.4f, tilt, kEase);
        }
        a.RotateKey(wingL, 0.f, 0.f)
            .RotateKey(wingL, 0.4f, -30.f, kEase)
            .RotateKey(wingL, 1.9f, 46.f, Curve::EaseIn());
        a.RotateKey(wingR, 0.f, 0.f)
            .RotateKey(wingR, 0.4f, 30.f, kEase)
            .RotateKey(wingR, 1.9f, -46.f, Curve::EaseIn());
        a.RotateKey(armL, 0.f, 0.f)
            .RotateKey(armL, 0.3f, -45.f, Curve::EaseOut())
            .RotateKey(armL, 1.9f, 30.f, Curve::EaseIn());
        a.RotateKey(armR, 0.f, 0.f)
            .RotateKey(armR, 0.3f, 45.f, Curve::EaseOut())
            .RotateKey(armR, 1.9f, -30.f, Curve::EaseIn());
        a.ScaleKey(mouth, 0.f, {1, 1})
            .ScaleKey(mouth, 0.15f, {1.2f, 1.7f}, Curve::EaseOut())
            .ScaleKey(mouth, 1.2f, {1.1f, 1.3f})
            .ScaleKey(mouth, 1.9f, {0.9f, 0.5f}, kEase);
        a.RotateKey(hornL, 0.f, 0.f).RotateKey(hornL, 1.9f, 24.f, Curve::EaseIn());
        a.RotateKey(hornR, 0.f, 0.f).RotateKey(hornR, 1.9f, -16.f, Curve::EaseIn());
    }
    return data;
}

// Boss 2, the spiky cyclops (art::Boss2Rig). Bones: root ─ foot_l, foot_r, body ─ eye,
// claw_l, claw_r, mouth, bomb. Slots, back to front: claw_l, claw_r, foot_l, foot_r, body,
// "m2_eye", mouth. Claws hinge at their arm stubs.
std::unique_ptr<SkeletonData> Cyclops() {
    using R = art::Boss2Rig;
    auto data = std::make_unique<SkeletonData>("boss_2");
    SkeletonData& d = *data;
    const Vec2 pivot{0.f, -90.f};
    auto rel = [&](Vec2 p) { return At(p - pivot); };
    const Vec2 armRoot{44.f, -21.f};
    auto mirror = [](Vec2 v) { return Vec2{-v.x, v.y}; };

    const int root = d.AddBone("root");
    const int footL = d.AddBone("foot_l", root, At(R::kFootL));
    const int footR = d.AddBone("foot_r", root, At(R::kFootR));
    const int body = d.AddBone("body", root, At(pivot));
    const int eye = d.AddBone("eye", body, rel(R::kEye));
    const int clawL = d.AddBone("claw_l", body, rel(R::kClawL + armRoot));
    const int clawR = d.AddBone("claw_r", body, rel(R::kClawR + mirror(armRoot)));
    const int mouth = d.AddBone(kBossMouthBone, body, rel(R::kMouth));
    d.AddBone(kBossBombBone, body, rel({0.f, -96.f}));

    const int clawSlotL = d.AddSlot("claw_l", clawL);
    d.AddAttachment(clawSlotL, {"claw_l", Part(2, "claw_l"), Units(-armRoot)});
    const int clawSlotR = d.AddSlot("claw_r", clawR);
    d.AddAttachment(clawSlotR, {"claw_r", Part(2, "claw_r"), Units(-mirror(armRoot))});
    const int footSlotL = d.AddSlot("foot_l", footL);
    d.AddAttachment(footSlotL, {"foot_l", Part(2, "foot_l")});
    const int footSlotR = d.AddSlot("foot_r", footR);
    d.AddAttachment(footSlotR, {"foot_r", Part(2, "foot_r")});
    const int bodySlot = d.AddSlot("body", body);
    d.AddAttachment(bodySlot, {"body", Part(2, "body"), Units(-pivot)});
    const int eyeSlot = d.AddSlot(kBossEyeSlot, eye);
    d.AddAttachment(eyeSlot, {"m2_eye", Part(2, "m2_eye")});
    const int mouthSlot = d.AddSlot("mouth", mouth);
    d.AddAttachment(mouthSlot, {"mouth", Part(2, "mouth")});

    // Idle, 2 s: claws snap open and shut twice, the body breathes, feet shuffle, one blink.
    {
        engine::Animation& a = d.AddAnimation(kBossIdle);
        a.RotateKey(clawL, 0.f, 0.f, kEase)
            .RotateKey(clawL, 0.5f, -10.f, kEase)
            .RotateKey(clawL, 1.f, 0.f, kEase)
            .RotateKey(clawL, 1.5f, -10.f, kEase)
            .RotateKey(clawL, 2.f, 0.f);
        a.RotateKey(clawR, 0.f, 0.f, kEase)
            .RotateKey(clawR, 0.5f, 10.f, kEase)
            .RotateKey(clawR, 1.f, 0.f, kEase)
            .RotateKey(clawR, 1.5f, 10.f, kEase)
            .RotateKey(clawR, 2.f, 0.f);
        a.ScaleKey(body, 0.f, {1, 1}, kEase)
            .ScaleKey(body, 1.f, {1.02f, 1.04f}, kEase)
            .ScaleKey(body, 2.f, {1, 1});
        a.TranslateKey(footL, 0.f, {0, 0}, kEase)
            .TranslateKey(footL, 0.5f, {0, 0.04f}, kEase)
            .TranslateKey(footL, 1.f, {0, 0});
        a.TranslateKey(footR, 0.f, {0, 0})
            .TranslateKey(footR, 1.f, {0, 0}, kEase)
            .TranslateKey(footR, 1.5f, {0, 0.04f}, kEase)
            .TranslateKey(footR, 2.f, {0, 0});
        a.ScaleKey(eye, 0.f, {1, 1})
            .ScaleKey(eye, 1.45f, {1, 1}, kEase)
            .ScaleKey(eye, 1.55f, {1.05f, 0.1f}, kEase)
            .ScaleKey(eye, 1.67f, {1, 1})
            .ScaleKey(eye, 2.f, {1, 1});
    }
    // Fire, 1 s once: rears up with both claws high, stamps down with the mouth open.
    {
        engine::Animation& a = d.AddAnimation(kBossFire);
        a.TranslateKey(body, 0.f, {0, 0}, kEase)
            .TranslateKey(body, 0.35f, {0, 0.16f}, Curve::EaseOut())
            .TranslateKey(body, 0.5f, {0, -0.06f}, kEase)
            .TranslateKey(body, 1.f, {0, 0});
        a.ScaleKey(body, 0.f, {1, 1}, kEase)
            .ScaleKey(body, 0.35f, {0.95f, 1.07f}, kEase)
            .ScaleKey(body, 0.5f, {1.1f, 0.9f}, kEase)
            .ScaleKey(body, 1.f, {1, 1});
        a.RotateKey(clawL, 0.f, 0.f, kEase)
            .RotateKey(clawL, 0.35f, -42.f, Curve::EaseOut())
            .RotateKey(clawL, 0.5f, 14.f, kEase)
            .RotateKey(clawL, 1.f, 0.f);
        a.RotateKey(clawR, 0.f, 0.f, kEase)
            .RotateKey(clawR, 0.35f, 42.f, Curve::EaseOut())
            .RotateKey(clawR, 0.5f, -14.f, kEase)
            .RotateKey(clawR, 1.f, 0.f);
        a.ScaleKey(mouth, 0.f, {1, 1})
            .ScaleKey(mouth, 0.35f, {1.15f, 1.8f}, kEase)
            .ScaleKey(mouth, 0.7f, {1.15f, 1.8f}, kEase)
            .ScaleKey(mouth, 1.f, {1, 1});
        a.ScaleKey(eye, 0.f, {1, 1})
            .ScaleKey(eye, 0.35f, {1.15f, 1.15f}, kEase)
            .ScaleKey(eye, 0.5f, {1.1f, 0.85f}, kEase)
            .ScaleKey(eye, 1.f, {1, 1});
    }
    // Die, 1.9 s once: shudders red, the eye shuts, claws fall and the body flattens.
    {
        engine::Animation& a = d.AddAnimation(kBossDie);
        Shudder(a, body, 0.f, 1.2f, 7.f, 8);
        a.ScaleKey(body, 0.f, {1, 1})
            .ScaleKey(body, 0.15f, {1.08f, 0.92f}, Curve::EaseOut())
            .ScaleKey(body, 1.2f, {1.03f, 0.97f}, kEase)
            .ScaleKey(body, 1.9f, {1.14f, 0.8f});
        for (int slot : {bodySlot, clawSlotL, clawSlotR, footSlotL, footSlotR, mouthSlot})
            Flashes(a, slot, 0.05f, 0.3f, 5);
        // The eye pops wide, then droops half shut and rolls aside: dazed.
        a.ScaleKey(eye, 0.f, {1, 1})
            .ScaleKey(eye, 0.12f, {1.25f, 1.25f}, Curve::EaseOut())
            .ScaleKey(eye, 1.0f, {1.1f, 1.1f})
            .ScaleKey(eye, 1.4f, {1.08f, 0.45f}, kEase);
        a.RotateKey(eye, 0.f, 0.f).RotateKey(eye, 1.0f, 0.f).RotateKey(eye, 1.4f, -10.f, kEase);
        a.RotateKey(clawL, 0.f, 0.f)
            .RotateKey(clawL, 0.3f, -30.f, Curve::EaseOut())
            .RotateKey(clawL, 1.9f, 50.f, Curve::EaseIn());
        a.RotateKey(clawR, 0.f, 0.f)
            .RotateKey(clawR, 0.3f, 30.f, Curve::EaseOut())
            .RotateKey(clawR, 1.9f, -50.f, Curve::EaseIn());
        a.ScaleKey(mouth, 0.f, {1, 1})
            .ScaleKey(mouth, 0.15f, {1.25f, 1.9f}, Curve::EaseOut())
            .ScaleKey(mouth, 1.9f, {0.85f, 0.5f}, kEase);
    }
    return data;
}

}  // namespace

std::unique_ptr<SkeletonData> BuildBossSkeleton(int id) {
    if (id == 1) return Flyer();
    if (id == 2) return Cyclops();
    throw engine::SkeletonError("no boss " + std::to_string(id));
}

}  // namespace content::skeletons

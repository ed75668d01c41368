#pragma once
#include <memory>

#include "engine/skeleton/SkeletonData.h"

// A small rig shared by the skeleton tests:
//   root ── arm (at (1, 0)) ── hand (at (2, 0) along the arm)
// slots, back to front: "body" on root (attachment "body"), "hand" on hand (attachments
// "open" and "fist"; "open" in the setup pose), tinted light blue.
// Animations:
//   "swing"  0.0 → 1.0 s: arm rotates 0 → 90 (linear); 1.0 → 2.0 s: back to 0 (stepped)
//   "nudge"  0.5 s: hand moves (0, 0) → (0, 1) and scales 1 → 2, hand colour goes white → red,
//            the hand shows "fist" from 0.25 s
//   "pause"  no keys before its explicit 3 s duration ends (arm holds 45 from 0 s)
struct TestRig {
    static constexpr const char* kSpritePath = "Tests/Skeleton/square";

    std::unique_ptr<engine::SkeletonData> data = std::make_unique<engine::SkeletonData>("rig");
    int root = 0, arm = 0, hand = 0;
    int bodySlot = 0, handSlot = 0;

    TestRig() {
        using namespace engine;
        root = data->AddBone("root");
        arm = data->AddBone("arm", root, {1.f, 0.f, 0.f, 1.f, 1.f});
        hand = data->AddBone("hand", arm, {2.f, 0.f, 0.f, 1.f, 1.f});
        bodySlot = data->AddSlot("body", root);
        data->AddAttachment(bodySlot, {"body", kSpritePath});
        handSlot = data->AddSlot("hand", hand, Color(0.5f, 0.8f, 1.f, 1.f));
        data->AddAttachment(handSlot, {"open", kSpritePath});
        data->AddAttachment(handSlot, {"fist", kSpritePath, {}, 0.f, {0.5f, 0.5f}});

        data->AddAnimation("swing")
            .RotateKey(arm, 0.f, 0.f)
            .RotateKey(arm, 1.f, 90.f, Curve::Stepped())
            .RotateKey(arm, 2.f, 0.f);
        data->AddAnimation("nudge")
            .TranslateKey(hand, 0.f, {0.f, 0.f})
            .TranslateKey(hand, 0.5f, {0.f, 1.f})
            .ScaleKey(hand, 0.f, {1.f, 1.f})
            .ScaleKey(hand, 0.5f, {2.f, 2.f})
            .ColorKey(handSlot, 0.f, Color::White())
            .ColorKey(handSlot, 0.5f, Color(1.f, 0.f, 0.f, 1.f))
            .AttachmentKey(handSlot, 0.25f, 1);
        data->AddAnimation("pause").RotateKey(arm, 0.f, 45.f).SetDuration(3.f);
    }
};

// Frames held back while a stage is set up: a window shows none of them, off-screen targets
// draw them all, holds nest, and a hold left on lets frames through after a while.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

class CountingTarget : public RenderTarget {
  public:
    explicit CountingTarget(bool live) : _live(live) {}
    SizeInt outputSize() const override { return {90, 160}; }
    void Render(const RenderFrame&) override { ++frames; }
    bool showsFramesLive() const override { return _live; }
    int frames = 0;

  private:
    bool _live;
};

struct HeldWorld {
    explicit HeldWorld(bool live) : target(live) { render.SetTarget(&target); }
    int Run(int frames) {
        const int before = target.frames;
        for (int i = 0; i < frames; ++i) world.Frame(1.f / 60.f);
        return target.frames - before;
    }
    World world;
    RenderSystem& render = world.System<RenderSystem>();
    CountingTarget target;
};

TEST(HeldFrames, AWindowShowsNoneWhileHeldAndOffScreenTargetsDrawEveryOne) {
    for (const bool live : {true, false}) {
        HeldWorld w(live);
        EXPECT_EQ(w.Run(2), 2);
        w.render.HoldFrames(true);
        EXPECT_EQ(w.render.holdingFrames(), true);
        EXPECT_EQ(w.Run(3), live ? 0 : 3) << (live ? "window" : "off-screen");
        w.render.HoldFrames(false);
        EXPECT_FALSE(w.render.holdingFrames());
        EXPECT_EQ(w.Run(2), 2);
    }
}

TEST(HeldFrames, HoldsNestAndExtraReleasesDoNotCount) {
    HeldWorld w(true);
    w.render.HoldFrames(false);  // nothing to end
    w.render.HoldFrames(true);
    w.render.HoldFrames(true);
    w.render.HoldFrames(false);
    EXPECT_EQ(w.Run(2), 0) << "one hold is still on";
    w.render.HoldFrames(false);
    EXPECT_EQ(w.Run(2), 2);
    w.render.HoldFrames(true);
    EXPECT_EQ(w.Run(1), 0) << "the early release left no credit";
}

TEST(HeldFrames, AHoldNeverEndedLetsFramesThroughAfterItsLimit) {
    HeldWorld w(true);
    w.render.HoldFrames(true);
    EXPECT_EQ(w.Run(RenderSystem::kMaxHeldFrames), 0);
    EXPECT_FALSE(w.render.holdingFrames());
    EXPECT_EQ(w.Run(3), 3);
    // A new hold after the old one ended starts counting again.
    w.render.HoldFrames(false);
    w.render.HoldFrames(true);
    EXPECT_EQ(w.Run(1), 0);
}

}  // namespace

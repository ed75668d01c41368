#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManagerInternals.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kEps = 1e-3f;

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        go = GameObject::Create("Target");
        other = GameObject::Create("Other");
    }
    void TearDown() override { Time::timeScale = 1.f; }
    Transform& tr() { return go->transform(); }
    void Run(float seconds) { world.RunSeconds(seconds, kFrame); }
    void Frames(int n) { world.RunFrames(n, kFrame); }
    TweenManager& manager() { return TweenManager::Get(); }

    World world;
    GameObject* go = nullptr;
    GameObject* other = nullptr;
    std::vector<std::string> log;
};

// ---- easing -----------------------------------------------------------------------------------

// The manager's inline curves are the catalogue's to the bit, ends and outside included.
TEST(EasingTest, InlineCurvesAreTheCatalogueToTheBit) {
    for (Ease ease : {Ease::OutQuad, Ease::Linear, Ease::InOutSine, Ease::OutBack})
        for (int k = -10; k <= 1010; ++k) {
            const float t = static_cast<float>(k) / 1000.f;
            EXPECT_EQ(
                tween_detail::EaseAt(ease, t, Easing::kDefaultOvershoot, Easing::kDefaultPeriod),
                Easing::Evaluate(ease, t, Easing::kDefaultOvershoot, Easing::kDefaultPeriod))
                << static_cast<int>(ease) << " at " << t;
        }
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(e), 0.f), 0.f);
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(e), 1.f), 1.f);
        const float mid = Easing::Evaluate(static_cast<Ease>(e), 0.5f);
        EXPECT_TRUE(std::isfinite(mid));
        EXPECT_GT(mid, -0.5f);
        EXPECT_LT(mid, 1.5f);
    }
}

TEST(EasingTest, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::OutSine, 1.f / 3.f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},      {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutCirc, 1.f, 1.f},
        {Ease::OutBounce, 1.f / 2.75f, 1.f}, {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(EasingTest, BackAndElasticOvershoot) {
    float maxBack = 0.f, minInBack = 0.f, maxElastic = 0.f;
    for (int k = 1; k < 100; ++k) {
        const float t = static_cast<float>(k) / 100.f;
        maxBack = std::max(maxBack, Easing::Evaluate(Ease::OutBack, t));
        minInBack = std::min(minInBack, Easing::Evaluate(Ease::InBack, t));
        maxElastic = std::max(maxElastic, Easing::Evaluate(Ease::OutElastic, t));
    }
    // The classic 1.70158 overshoot goes about 10 % past the end.
    EXPECT_NEAR(maxBack, 1.1f, 0.01f);
    EXPECT_NEAR(minInBack, -0.1f, 0.01f);
    EXPECT_GT(maxElastic, 1.f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSequencesLinear) {
    Tweens::MoveX(tr(), 1.f, 1.f);
    Run(0.5f);
    EXPECT_NEAR(tr().position().x, 0.75f, kEps);

    float plain = 0.f, eased = 0.f;
    Tweens::NewSequence().Append(
        Tweens::Float(0.f, 1.f, 1.f, [&plain](float v) { plain = v; }).SetEase(Ease::Linear));
    Tweens::NewSequence()
        .Append(
            Tweens::Float(0.f, 1.f, 1.f, [&eased](float v) { eased = v; }).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);  // eases the whole timeline
    Run(0.5f);
    EXPECT_NEAR(plain, 0.5f, kEps);
    EXPECT_NEAR(eased, 0.25f, kEps);
}

// ---- transform starters -------------------------------------------------------------------------

TEST_F(TweenTest, TransformStartersReachTheirEndValues) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetLocalPosition({10.f, 0.f});
    parent->transform().SetLocalScale(2.f);
    go->transform().SetParent(&parent->transform(), false);

    struct Case {
        const char* name;
        Tween (*start)(Transform&);
        bool (*check)(const Transform&);
    } cases[] = {
        {"Move",
         [](Transform& t) {
             return Tweens::Move(t, {3.f, 4.f}, 0.5f);
         },
         [](const Transform& t) {
             return Vec2::Distance(t.position(), {3.f, 4.f}) < 1e-5f;
         }},
        {"MoveX", [](Transform& t) { return Tweens::MoveX(t, 12.f, 0.5f); },
         [](const Transform& t) { return std::abs(t.position().x - 12.f) < 1e-5f; }},
        {"MoveY", [](Transform& t) { return Tweens::MoveY(t, -2.f, 0.5f); },
         [](const Transform& t) { return std::abs(t.position().y + 2.f) < 1e-5f; }},
        {"LocalMove",
         [](Transform& t) {
             return Tweens::LocalMove(t, {1.f, 2.f}, 0.5f);
         },
         [](const Transform& t) {
             return t.localPosition() == Vec2{1.f, 2.f};
         }},
        {"LocalMoveX", [](Transform& t) { return Tweens::LocalMoveX(t, 5.f, 0.5f); },
         [](const Transform& t) { return t.localPosition().x == 5.f; }},
        {"LocalMoveY", [](Transform& t) { return Tweens::LocalMoveY(t, 6.f, 0.5f); },
         [](const Transform& t) { return t.localPosition().y == 6.f; }},
        {"Scale", [](Transform& t) { return Tweens::Scale(t, 0.f, 0.5f); },
         [](const Transform& t) {
             return t.localScale() == Vec2{0.f, 0.f};
         }},
        {"ScaleVec",
         [](Transform& t) {
             return Tweens::Scale(t, Vec2{2.f, 3.f}, 0.5f);
         },
         [](const Transform& t) {
             return t.localScale() == Vec2{2.f, 3.f};
         }},
        {"ScaleX", [](Transform& t) { return Tweens::ScaleX(t, 4.f, 0.5f); },
         [](const Transform& t) {
             return t.localScale() == Vec2{4.f, 1.f};
         }},
        {"ScaleY", [](Transform& t) { return Tweens::ScaleY(t, 4.f, 0.5f); },
         [](const Transform& t) {
             return t.localScale() == Vec2{1.f, 4.f};
         }},
        {"Rotate", [](Transform& t) { return Tweens::Rotate(t, 90.f, 0.5f); },
         [](const Transform& t) { return std::abs(t.rotation() - 90.f) < 1e-4f; }},
        {"LocalRotate", [](Transform& t) { return Tweens::LocalRotate(t, -45.f, 0.5f); },
         [](const Transform& t) { return t.localRotation() == -45.f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tr().SetLocalPosition({0.f, 0.f});
        tr().SetLocalScale(1.f);
        tr().SetLocalRotation(0.f);
        const Tween t = c.start(tr());
        Run(0.25f);
        EXPECT_TRUE(t.IsActive());
        EXPECT_FALSE(c.check(tr()));
        Run(0.3f);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(c.check(tr()));
    }
}

TEST_F(TweenTest, RotationTakesTheShortWayOrTheFullTurn) {
    struct Case {
        float from, to;
        RotateMode mode;
        float expectedMid;  // linear, half way
    } cases[] = {
        {350.f, 10.f, RotateMode::Fast, 360.f},  // through 0, not back round
        {10.f, 350.f, RotateMode::Fast, 0.f},
        {0.f, 360.f, RotateMode::Fast, 360.f},           // already there: no motion
        {0.f, 360.f, RotateMode::FastBeyond360, 180.f},  // one whole turn
        {0.f, -360.f, RotateMode::FastBeyond360, -180.f},
        {720.f, 90.f, RotateMode::Fast, 45.f},
        {720.f, 360.f, RotateMode::FastBeyond360, 180.f},  // start read as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        tr().SetLocalRotation(c.from);
        Tweens::LocalRotate(tr(), c.to, 1.f, c.mode).SetEase(Ease::Linear);
        Run(0.5f);
        const float mid = std::remainder(tr().localRotation() - c.expectedMid, 360.f);
        EXPECT_NEAR(mid, 0.f, 0.05f);
        Run(0.6f);
        EXPECT_FLOAT_EQ(tr().localRotation(), c.to);
    }
}

TEST_F(TweenTest, RelativeAndFrom) {
    tr().SetLocalPosition({2.f, 0.f});
    Tweens::LocalMoveX(tr(), 3.f, 0.5f).SetRelative();
    Run(0.6f);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 5.f);

    Tweens::LocalMoveX(tr(), -1.f, 0.5f).From();
    EXPECT_FLOAT_EQ(tr().localPosition().x, -1.f);  // jumps to the given value at once
    Run(0.6f);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 5.f);

    tr().SetLocalRotation(10.f);
    Tweens::LocalRotate(tr(), 360.f, 1.f).SetRelative().SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(tr().localRotation(), 190.f, 0.05f);  // "by" a full turn, not the short way
}

// ---- loops and delay ----------------------------------------------------------------------------

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        float at, expected;
    } cases[] = {
        {LoopType::Restart, 2, 1.5f, 0.5f},    {LoopType::Restart, 2, 2.5f, 1.f},
        {LoopType::Yoyo, 2, 1.25f, 0.75f},     {LoopType::Yoyo, 2, 2.5f, 0.f},
        {LoopType::Yoyo, 3, 3.5f, 1.f},        {LoopType::Incremental, 3, 1.5f, 1.5f},
        {LoopType::Incremental, 3, 3.5f, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.type) << " x" << c.loops << " @" << c.at);
        tr().SetLocalPosition({0.f, 0.f});
        int steps = 0, completes = 0;
        const Tween t = Tweens::LocalMoveX(tr(), 1.f, 1.f)
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type)
                            .OnStepComplete([&steps] { ++steps; })
                            .OnComplete([&completes] { ++completes; });
        Run(c.at);
        EXPECT_NEAR(tr().localPosition().x, c.expected, kEps);
        if (c.at > static_cast<float>(c.loops)) {
            EXPECT_FALSE(t.IsActive());
            EXPECT_EQ(steps, c.loops);
            EXPECT_EQ(completes, 1);
        }
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    bool completed = false;
    const Tween t = Tweens::LocalRotate(tr(), 360.f, 1.f, RotateMode::FastBeyond360)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1)
                        .OnComplete([&completed] { completed = true; });
    Run(10.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_NEAR(tr().localRotation(), 90.f, 0.1f);
    t.Complete();  // no end to jump to
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, DelayComesFirstAndTheStartIsCapturedAfterIt) {
    bool started = false;
    Tweens::LocalMoveX(tr(), 10.f, 1.f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&started] {
        started = true;
    });
    Run(0.25f);
    EXPECT_FALSE(started);
    EXPECT_EQ(tr().localPosition().x, 0.f);
    tr().SetLocalPosition({4.f, 0.f});  // moved during the delay: the tween starts from here
    Run(0.25f + kFrame);
    EXPECT_TRUE(started);
    EXPECT_NEAR(tr().localPosition().x, 4.f, 6.f * kFrame + kEps);
    Run(0.5f);  // half way, give or take the frame on which the delay ran out
    EXPECT_NEAR(tr().localPosition().x, 7.f + 3.f * kFrame, 3.f * kFrame + kEps);
    Run(0.6f);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 10.f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnFirstUpdate) {
    int completes = 0;
    const Tween t = Tweens::LocalMoveX(tr(), 3.f, 0.f).OnComplete([&completes] { ++completes; });
    EXPECT_EQ(tr().localPosition().x, 0.f);
    Frames(1);
    EXPECT_EQ(tr().localPosition().x, 3.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());

    bool called = false;
    Tweens::DelayedCall(0.f, [&called] { called = true; });
    Frames(1);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
    int calls = 0;
    Tweens::DelayedCall(0.5f, [&calls] { ++calls; });
    Run(0.45f);
    EXPECT_EQ(calls, 0);
    Run(0.1f);
    EXPECT_EQ(calls, 1);
    Run(1.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, IndependentUpdateIgnoresTimeScale) {
    Time::timeScale = 0.f;
    Tweens::LocalMoveX(tr(), 1.f, 0.5f);
    Tweens::LocalMoveX(other->transform(), 1.f, 0.5f).SetUpdate(true);
    Run(0.6f);
    EXPECT_EQ(tr().localPosition().x, 0.f);
    EXPECT_EQ(other->transform().localPosition().x, 1.f);
}

// ---- value tweens -------------------------------------------------------------------------------

TEST_F(TweenTest, IntTweenStepsWholeNumbersFromStartToEnd) {
    std::vector<int> seen;
    Tweens::Int(0, 10, 1.f, [&seen](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Run(1.1f);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 10);
    for (size_t k = 1; k < seen.size(); ++k) {
        EXPECT_GE(seen[k], seen[k - 1]);
        EXPECT_LE(seen[k] - seen[k - 1], 1);
    }
    // Every whole number is shown on the way.
    for (int v = 0; v <= 10; ++v)
        EXPECT_NE(std::find(seen.begin(), seen.end(), v), seen.end()) << v;
}

TEST_F(TweenTest, FloatAndAccessorTweens) {
    float level = -1.f;
    Tweens::Float(100.f, 0.f, 0.5f, [&level](float v) { level = v; }).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_NEAR(level, 50.f, 0.1f);
    Run(0.3f);
    EXPECT_EQ(level, 0.f);

    Color color = Color::White();
    Tweens::To([&color] { return color; }, [&color](Color c) { color = c; },
               Color{1.f, 0.f, 0.f, 1.f}, 0.5f);
    Run(0.6f);
    EXPECT_EQ(color, (Color{1.f, 0.f, 0.f, 1.f}));

    Vec2 size{10.f, 10.f};
    Tweens::To([&size] { return size; }, [&size](Vec2 v) { size = v; }, Vec2{70.f, 70.f}, 0.5f)
        .SetRelative();
    Run(0.6f);
    EXPECT_EQ(size, (Vec2{80.f, 80.f}));
}

TEST_F(TweenTest, FadeChangesOnlyAlphaAlongsideAColourTween) {
    Color color{1.f, 1.f, 1.f, 1.f};
    auto get = [&color] { return color; };
    auto set = [&color](Color c) { color = c; };
    Tweens::To(get, set, Color{0.f, 0.f, 1.f, 1.f}, 0.5f);
    Tweens::Fade(get, set, 0.f, 0.5f);
    Run(0.25f);
    EXPECT_LT(color.r, 1.f);
    EXPECT_LT(color.a, 1.f);
    Run(0.3f);
    EXPECT_EQ(color, (Color{0.f, 0.f, 1.f, 0.f}));
}

// ---- punch and shake ----------------------------------------------------------------------------

TEST_F(TweenTest, CameraShakeMovesAndRestoresTheStart) {
    tr().SetLocalPosition({1.f, 2.f});
    Tweens::ShakePosition(tr(), 0.2f, 0.2f, 10, 90.f);
    float maxOffset = 0.f;
    for (int k = 0; k < 11; ++k) {
        Frames(1);
        maxOffset = std::max(maxOffset, Vec2::Distance(tr().localPosition(), {1.f, 2.f}));
        EXPECT_LE(Vec2::Distance(tr().localPosition(), {1.f, 2.f}), 0.2f * 1.5f);
    }
    EXPECT_GT(maxOffset, 0.01f);
    Frames(2);
    EXPECT_EQ(tr().localPosition(), (Vec2{1.f, 2.f}));
}

TEST_F(TweenTest, OverlappingShakesDoNotDrift) {
    tr().SetLocalPosition({0.f, 0.f});
    Tweens::ShakePosition(tr(), 0.3f, 0.5f);
    Run(0.1f);
    Tweens::ShakePosition(tr(), 0.3f, 0.5f);  // starts while displaced
    Run(0.1f);
    Tweens::ShakeScale(tr(), 0.15f, 0.2f);
    Tweens::PunchRotation(tr(), 30.f, 0.3f);
    Run(0.5f);
    EXPECT_EQ(tr().localPosition(), (Vec2{0.f, 0.f}));
    EXPECT_EQ(tr().localScale(), (Vec2{1.f, 1.f}));
    EXPECT_EQ(tr().localRotation(), 0.f);
}

TEST_F(TweenTest, PunchSpringsOutAndBack) {
    tr().SetLocalScale(1.f);
    Tweens::PunchScale(tr(), Vec2{0.5f, 0.5f}, 0.5f, 10, 1.f);
    float peak = 1.f;
    for (int k = 0; k < 31; ++k) {
        Frames(1);
        peak = std::max(peak, tr().localScale().x);
    }
    EXPECT_GT(peak, 1.3f);
    EXPECT_LE(peak, 1.5f + 1e-4f);
    EXPECT_EQ(tr().localScale(), (Vec2{1.f, 1.f}));
}

// ---- sequences ----------------------------------------------------------------------------------

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallbacks) {
    auto note = [this](const char* what) { log.push_back(what); };
    const Tween first = Tweens::LocalMoveX(tr(), 1.f, 1.f).SetEase(Ease::Linear);
    const Sequence seq = Tweens::NewSequence()
                             .AppendCallback([note] { note("begin"); })
                             .Append(first)
                             .Join(Tweens::ScaleX(tr(), 2.f, 1.f).SetEase(Ease::Linear))
                             .AppendInterval(0.5f)
                             .AppendCallback([note] { note("middle"); })
                             .Append(Tweens::LocalMoveX(tr(), 0.f, 1.f).SetEase(Ease::Linear))
                             .InsertCallback(0.25f, [note] { note("quarter"); })
                             .OnComplete([note] { note("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    EXPECT_TRUE(first.IsNested());
    first.Kill();  // parts belong to the sequence
    EXPECT_TRUE(first.IsActive());

    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Run(0.5f);
    EXPECT_NEAR(tr().localPosition().x, 0.5f + kFrame, kEps);
    EXPECT_NEAR(tr().localScale().x, 1.5f + kFrame, kEps);
    Run(0.5f);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 1.f);
    EXPECT_FLOAT_EQ(tr().localScale().x, 2.f);
    Run(0.4f);  // in the interval
    EXPECT_FLOAT_EQ(tr().localPosition().x, 1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "quarter"}));
    Run(0.6f);  // the last move starts from where the first ended
    EXPECT_NEAR(tr().localPosition().x, 0.5f, 0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "quarter", "middle"}));
    Run(0.6f);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "quarter", "middle", "done"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(first.IsActive());
}

TEST_F(TweenTest, RestartingSequenceRewindsItsParts) {
    // Alpha up then down, twice: each loop starts from the first part's start value.
    float alpha = 0.f;
    auto get = [&alpha] { return alpha; };
    auto set = [&alpha](float a) { alpha = a; };
    int loops = 0;
    Tweens::NewSequence()
        .Append(Tweens::To(get, set, 1.f, 0.1f).SetEase(Ease::Linear))
        .Append(Tweens::To(get, set, 0.f, 0.4f).SetEase(Ease::Linear))
        .SetLoops(2)
        .OnStepComplete([&loops] { ++loops; });
    Run(0.05f);
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
    Run(0.5f);  // second loop, t = 0.05
    EXPECT_EQ(loops, 1);
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
    Run(0.5f);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(alpha, 0.f);
}

TEST_F(TweenTest, EndlessSweepSequence) {
    // Wait, then three rotations, forever: the shape of a sweeping beam.
    Tweens::NewSequence()
        .AppendInterval(0.5f)
        .Append(Tweens::LocalRotate(tr(), -30.f, 0.5f))
        .Append(Tweens::LocalRotate(tr(), 30.f, 1.f))
        .Append(Tweens::LocalRotate(tr(), 0.f, 0.5f))
        .SetLoops(-1);
    Run(1.f);
    EXPECT_NEAR(tr().localRotation(), -30.f, 0.01f);
    Run(1.f);
    EXPECT_NEAR(tr().localRotation(), 30.f, 0.01f);
    Run(0.75f);  // next cycle, in its opening wait: put back to the first part's start
    EXPECT_NEAR(tr().localRotation(), 0.f, 0.01f);
    Run(0.5f);  // in its first rotation
    EXPECT_LT(tr().localRotation(), 0.f);
    EXPECT_GT(tr().localRotation(), -30.f);
    EXPECT_NEAR(tr().localRotation(), -22.5f, 0.1f);  // out-quad, half way
    Run(2.5f * 3.f);
    EXPECT_NEAR(tr().localRotation(), -22.5f, 0.1f);  // the same phase three cycles on
}

TEST_F(TweenTest, CallbackOnlySequenceCompletesOnFirstUpdate) {
    int calls = 0, completes = 0;
    Tweens::NewSequence()
        .AppendCallback([&calls] { ++calls; })
        .AppendCallback([&calls] { ++calls; })
        .OnComplete([&completes] { ++completes; });
    Frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, YoyoSequencePlaysBack) {
    Tweens::NewSequence()
        .Append(Tweens::LocalMoveX(tr(), 1.f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveY(tr(), 1.f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    Run(0.9f);
    EXPECT_EQ(tr().localPosition().x, 1.f);
    EXPECT_NEAR(tr().localPosition().y, 0.8f, kEps);
    Run(0.85f);  // back leg, timeline at 0.25
    EXPECT_NEAR(tr().localPosition().x, 0.5f, kEps);
    EXPECT_EQ(tr().localPosition().y, 0.f);
    Run(0.3f);
    EXPECT_EQ(tr().localPosition(), (Vec2{0.f, 0.f}));
}

TEST_F(TweenTest, NestedSequence) {
    const Sequence inner = Tweens::NewSequence()
                               .Append(Tweens::LocalMoveX(tr(), 1.f, 0.5f))
                               .Append(Tweens::LocalMoveX(tr(), 2.f, 0.5f));
    bool done = false;
    Tweens::NewSequence().AppendInterval(0.5f).Append(inner).OnComplete([&done] { done = true; });
    Run(1.f);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 1.f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(tr().localPosition().x, 2.f);
    EXPECT_TRUE(done);
}

// ---- control
// --------------------------------------------------------------------------------------

TEST_F(TweenTest, PauseAndContinue) {
    const Tween t = Tweens::LocalMoveX(tr(), 1.f, 1.f).SetEase(Ease::Linear);
    Run(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    const float x = tr().localPosition().x;
    Run(1.f);
    EXPECT_EQ(tr().localPosition().x, x);
    EXPECT_TRUE(t.IsActive());
    t.Play();
    Run(0.5f);
    EXPECT_NEAR(tr().localPosition().x, 0.75f, kEps);

    // By target.
    EXPECT_EQ(Tweens::Pause(go), 1);
    Run(1.f);
    EXPECT_NEAR(tr().localPosition().x, 0.75f, kEps);
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_FALSE(Tweens::IsTweening(go, true));
    EXPECT_EQ(Tweens::Play(go), 1);
    Run(0.3f);
    EXPECT_EQ(tr().localPosition().x, 1.f);
}

TEST_F(TweenTest, KillWithoutCompletingSkipsOnComplete) {
    bool completed = false, killed = false;
    const Tween t = Tweens::LocalMoveX(tr(), 1.f, 1.f)
                        .OnComplete([&completed] { completed = true; })
                        .OnKill([&killed] { killed = true; });
    Run(0.5f);
    const float x = tr().localPosition().x;
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(killed);
    Run(1.f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tr().localPosition().x, x);  // stays where it stood
    t.Kill();                              // a stale handle does nothing
    t.Play();
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, CompleteJumpsToTheEnd) {
    int completes = 0;
    Tween t =
        Tweens::LocalMoveX(tr(), 4.f, 1.f).SetDelay(1.f).OnComplete([&completes] { ++completes; });
    t.Complete();
    EXPECT_EQ(tr().localPosition().x, 4.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());

    t = Tweens::LocalMoveX(tr(), 8.f, 1.f).OnComplete([&completes] { ++completes; });
    Run(0.2f);
    t.Kill(true);
    EXPECT_EQ(tr().localPosition().x, 8.f);
    EXPECT_EQ(completes, 2);

    // A sequence skips its inner callbacks unless asked.
    int inner = 0;
    Sequence s = Tweens::NewSequence().AppendInterval(1.f).AppendCallback([&inner] { ++inner; });
    s.OnComplete([&completes] { ++completes; });
    s.Complete();
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(completes, 3);
    s = Tweens::NewSequence().AppendInterval(1.f).AppendCallback([&inner] { ++inner; });
    s.Complete(true);
    EXPECT_EQ(inner, 1);
}

TEST_F(TweenTest, RestartGotoAndAutoKillOff) {
    const Tween t = Tweens::LocalMoveX(tr(), 1.f, 1.f).SetEase(Ease::Linear).SetAutoKill(false);
    Run(1.1f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(tr().localPosition().x, 1.f);
    t.Restart();
    EXPECT_EQ(tr().localPosition().x, 0.f);
    Run(0.5f);
    EXPECT_NEAR(tr().localPosition().x, 0.5f, kEps);
    t.Goto(0.25f);
    EXPECT_NEAR(tr().localPosition().x, 0.25f, kEps);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_NEAR(t.Elapsed(), 0.25f, kEps);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillByTarget) {
    int completes = 0;
    auto count = [&completes] { ++completes; };
    Tweens::LocalMoveX(tr(), 1.f, 1.f).OnComplete(count);
    Tweens::Scale(tr(), 2.f, 1.f).OnComplete(count);
    const Tween onOther = Tweens::LocalMoveX(other->transform(), 1.f, 1.f);
    int token = 0;
    float value = 0.f;
    const Tween byId =
        Tweens::Float(0.f, 1.f, 1.f, [&value](float v) { value = v; }).SetTarget(&token);
    Run(0.2f);

    EXPECT_EQ(Tweens::Kill(go), 2);
    EXPECT_FALSE(Tweens::IsTweening(go));
    EXPECT_TRUE(Tweens::IsTweening(&other->transform()));
    EXPECT_EQ(Tweens::Kill(&token), 1);
    EXPECT_FALSE(byId.IsActive());
    Run(1.f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(onOther.IsActive());  // ran to its end
    EXPECT_EQ(other->transform().localPosition().x, 1.f);

    Tweens::LocalMoveX(tr(), 5.f, 1.f).OnComplete(count);
    EXPECT_EQ(Tweens::Kill(tr(), true), 1);  // a transform stands for its object
    EXPECT_EQ(tr().localPosition().x, 5.f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

// Asking by target skips the scan for targets known to have no tweens: with far more targets
// than that record tells apart, every answer must still be the scan's, before and after the
// frame that tidies the live list, and for a tween moved to another target.
TEST_F(TweenTest, ByTargetAnswersHoldForThousandsOfTargets) {
    std::vector<int> tokens(3000);
    std::vector<Tween> tweens(tokens.size());
    for (size_t i = 0; i < tokens.size(); i += 3)
        tweens[i] = Tweens::Float(0.f, 1.f, 10.f, [](float) {}).SetTarget(&tokens[i]);
    auto expectTweening = [&](auto has) {
        for (size_t i = 0; i < tokens.size(); ++i)
            ASSERT_EQ(Tweens::IsTweening(&tokens[i]), has(i)) << i;
    };
    expectTweening([](size_t i) { return i % 3 == 0; });
    for (size_t i = 0; i < tokens.size(); i += 6) EXPECT_EQ(Tweens::Kill(&tokens[i]), 1);
    expectTweening([](size_t i) { return i % 6 == 3; });
    Frames(1);
    expectTweening([](size_t i) { return i % 6 == 3; });
    tweens[3].SetTarget(&tokens[4]);
    EXPECT_EQ(Tweens::Pause(&tokens[3]), 0);
    EXPECT_EQ(Tweens::Pause(&tokens[4]), 1);
    EXPECT_EQ(Tweens::Play(&tokens[4]), 1);
    Frames(1);
    EXPECT_EQ(Tweens::KillOwn(&tokens[4]), 1);
    EXPECT_EQ(Tweens::KillOwn(&tokens[9]), 1);
    expectTweening([](size_t i) { return i % 6 == 3 && i != 3 && i != 9; });
}

TEST_F(TweenTest, TweenOnDestroyedTargetEndsSilently) {
    bool completed = false, updatedAfter = false;
    bool destroyed = false;
    const Tween t = Tweens::LocalMoveX(tr(), 1.f, 1.f)
                        .OnUpdate([&] { updatedAfter = destroyed; })
                        .OnComplete([&completed] { completed = true; });
    // A sequence with a part on the object ends too.
    bool seqCompleted = false;
    const Sequence seq = Tweens::NewSequence()
                             .Append(Tweens::Scale(other->transform(), 2.f, 0.5f))
                             .Append(Tweens::Scale(tr(), 2.f, 0.5f))
                             .OnComplete([&seqCompleted] { seqCompleted = true; });
    // A value tween that names a component as its target.
    struct Holder : Component {};
    Holder* holder = go->AddComponent<Holder>();
    float value = 0.f;
    const Tween byComponent =
        Tweens::Float(0.f, 1.f, 1.f, [&value](float v) { value = v; }).SetTarget(holder);

    Run(0.2f);
    Destroy(go);
    Frames(1);  // destroyed at the end of this frame
    destroyed = true;
    Run(1.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(byComponent.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(updatedAfter);
    EXPECT_FALSE(seqCompleted);
    EXPECT_LT(value, 0.5f);
}

// Paused and finished-but-kept tweens are never stepped; their destroyed target must still free
// their slots, or every object that dies paused leaves a tween behind for good.
TEST_F(TweenTest, PausedTweensOfDestroyedTargetAreReclaimed) {
    const int before = manager().ActiveCount();
    int kills = 0;
    const Tween endless =
        Tweens::LocalMoveX(tr(), 1.f, 1.f).SetLoops(-1).OnKill([&kills] { ++kills; });
    const Tween kept = Tweens::Scale(tr(), 2.f, 0.1f).SetAutoKill(false);
    const Tween mine = Tweens::LocalMoveY(other->transform(), 1.f, 5.f);
    // A sequence has no target of its own: its parts do (a hit pulse on a ball).
    const Sequence pulse = Tweens::NewSequence()
                               .Append(Tweens::Scale(tr(), 1.2f, 0.5f))
                               .Append(Tweens::Scale(tr(), 1.f, 0.5f));
    Run(0.3f);
    Tweens::Pause(&tr());
    pulse.Pause();
    ASSERT_FALSE(endless.IsPlaying());
    ASSERT_TRUE(kept.IsActive());
    Destroy(go);
    Frames(3);
    EXPECT_FALSE(endless.IsActive());
    EXPECT_FALSE(kept.IsActive());
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(mine.IsActive());
    EXPECT_EQ(manager().ActiveCount(), before + 1);
}

// ---- callbacks that change the tween set
// ------------------------------------------------------------

TEST_F(TweenTest, CallbacksMayKillAndStartTweensMidUpdate) {
    Tween later;
    bool laterCompleted = false;
    int selfUpdates = 0;
    Tween self;
    // Updated first: kills a tween that comes later in this same frame, and itself.
    Tweens::DelayedCall(0.1f, [&] {
        later.Kill();
        log.push_back("killer");
    });
    self = Tweens::LocalMoveY(other->transform(), 1.f, 1.f).OnUpdate([&] {
        ++selfUpdates;
        self.Kill();
    });
    later = Tweens::LocalMoveX(tr(), 1.f, 0.1f).OnComplete([&laterCompleted] {
        laterCompleted = true;
    });
    // Starts another from its completion, which replaces its own callback too.
    Tween chain;
    chain = Tweens::DelayedCall(0.2f, [&] {
        chain.OnComplete([] {});
        Tweens::DelayedCall(0.f, [&] { log.push_back("chained"); });
        Tweens::KillAll();  // everything, including the one running this callback
        log.push_back("after kill all");
    });
    Run(0.5f);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_FALSE(laterCompleted);
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "after kill all"}));
    EXPECT_EQ(manager().ActiveCount(), 0);
}

TEST_F(TweenTest, EveryLiveTweenAdvancesOncePerFrameWhileCallbacksChurnThePool) {
    // Each zero-length tween kills a long one and starts another from its callback, more than
    // the pool has free, so slots are taken and killed while the update walks the list.
    constexpr int kLong = 300;
    std::vector<int> updates(kLong * 2, 0);
    std::vector<Tween> longOnes(kLong * 2);
    auto startLong = [&](int k) {
        int* counter = &updates[static_cast<size_t>(k)];
        longOnes[static_cast<size_t>(k)] =
            Tweens::Float(0.f, 1.f, 10.f, [counter](float) { ++*counter; });
    };
    for (int k = 0; k < kLong; ++k) startLong(k);
    struct Churn {
        std::function<void(int)>* start;
        std::vector<Tween>* tweens;
    };
    std::function<void(int)> start = startLong;
    for (int k = 0; k < kLong; ++k) {
        Churn churn{&start, &longOnes};
        Tweens::DelayedCall(0.f, [churn, k] {
            (*churn.tweens)[static_cast<size_t>(k)].Kill();
            (*churn.start)(kLong + k);
        });
    }
    Frames(1);
    for (int k = 0; k < kLong; ++k) EXPECT_LE(updates[static_cast<size_t>(k)], 1) << k;
    EXPECT_EQ(manager().ActiveCount(), kLong);
    Frames(2);
    for (int k = kLong; k < 2 * kLong; ++k) EXPECT_EQ(updates[static_cast<size_t>(k)], 2) << k;
    for (int k = 0; k < kLong; ++k) EXPECT_FALSE(longOnes[static_cast<size_t>(k)].IsActive());
}

TEST_F(TweenTest, ACallbackThatKillsItsOwnTweenKeepsItsCapturesWhileItRuns) {
    // A full pool: the start inside the callback needs a slot, and must not get this one.
    const int capacity = [] {
        Tweens::Float(0.f, 1.f, 10.f, [](float) {});
        return TweenManager::Get().Capacity();
    }();
    for (int k = 2; k < capacity; ++k) Tweens::Float(0.f, 1.f, 10.f, [](float) {});
    struct Tag {
        const char* text;
        std::string* out;
    };
    std::string seen;
    Tween self;
    self = Tweens::DelayedCall(0.f, [tag = Tag{"mine", &seen}, &self] {
        self.Kill();
        Tweens::DelayedCall(1.f, [other = Tag{"other", nullptr}] { (void)other; });
        *tag.out = tag.text;
    });
    ASSERT_EQ(manager().ActiveCount(), capacity);
    Frames(1);
    EXPECT_EQ(seen, "mine");
    EXPECT_EQ(manager().ActiveCount(), capacity);
}

TEST_F(TweenTest, TweensStartedInCallbacksRunFromTheNextFrame) {
    std::vector<int> frames;
    Tweens::DelayedCall(0.f, [&] {
        frames.push_back(static_cast<int>(Time::frameCount));
        Tweens::DelayedCall(0.f, [&] { frames.push_back(static_cast<int>(Time::frameCount)); });
    });
    Frames(3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(TweenTest, SlotsAreReusedOnceWarm) {
    for (int k = 0; k < 100; ++k) Tweens::LocalMoveX(tr(), 1.f, 0.1f);
    Run(0.2f);
    const int capacity = manager().Capacity();
    for (int round = 0; round < 10; ++round) {
        for (int k = 0; k < 100; ++k) Tweens::LocalMoveX(tr(), 1.f, 0.1f).Complete();
        for (int k = 0; k < 100; ++k) Tweens::LocalMoveX(tr(), 1.f, 0.1f);
        Run(0.2f);
    }
    EXPECT_EQ(manager().Capacity(), capacity);
    EXPECT_EQ(manager().ActiveCount(), 0);
}

}  // namespace

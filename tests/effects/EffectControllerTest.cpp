/*
 * Starts effects on a running play stage and checks their number, look, lifetime and reuse. Most
 * are started through the effect controller and live as children of its node, so the helpers find
 * them by walking those children and skipping inactive ones, which are copies waiting in the pool.
 * The coin text is the exception: it is instantiated from its prefab and driven directly. Play
 * comes first in each test, and the cannon's fire speed is set beforehand where the number of
 * droplets matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "content/templates/EffectTemplates.h"
#include "data/GameColor.h"
#include "effects/BloodEffect.h"
#include "effects/DustEffect.h"
#include "effects/EffectController.h"
#include "effects/ExplosiveEffect.h"
#include "effects/PowerUpEffect.h"
#include "effects/SpriteSheetEff.h"
#include "effects/TextCoin.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "gameplay/PlayStageFixture.h"

namespace {

class EffectControllerTest : public PlayStageFixture {
  protected:
    EffectController& effects() { return *play->EffectController; }

    // Counts the node's direct children that carry a T, leaving out inactive copies and those
    // already marked for destruction.
    template <class T>
    int Live() {
        int n = 0;
        engine::Transform& node = effects().transform();
        for (int i = 0; i < node.childCount(); ++i) {
            engine::GameObject* go = node.GetChild(i)->gameObject();
            if (go->activeSelf() && !go->destroying() && go->GetComponent<T>()) ++n;
        }
        return n;
    }
    // Adds each child's active flag as 0 or 1. Grandchildren are not looked at.
    static int ActiveChildren(const engine::Component* c) {
        int n = 0;
        for (const engine::Transform* child : c->transform().children())
            n += child->gameObject()->activeSelf();
        return n;
    }
    // Takes the first active child with a T in child order and gives null when there is none, so
    // callers first make sure that one is live.
    template <class T>
    T* First() {
        engine::Transform& node = effects().transform();
        for (int i = 0; i < node.childCount(); ++i)
            if (node.GetChild(i)->gameObject()->activeSelf())
                if (T* t = node.GetChild(i)->gameObject()->GetComponent<T>()) return t;
        return nullptr;
    }
};

TEST_F(EffectControllerTest, DropletsPerHitFallAsTheFireSpeedRises) {
    Play();
    Ball* ball = MakeBall(2, 1000, {0.f, 2.f});
    struct Case {
        float fireSpeed;
        int least, most;
    };
    // The rows sit on both sides of each step: 9 and 10, 19.9 and 20, 49 and 50. Only below 10 is
    // the count drawn at random, as 4 or 5; in the other rows least equals most, and one trial
    // satisfies both ends.
    const std::vector<Case> cases = {{1, 4, 5},  {9, 4, 5},  {10, 3, 3}, {19.9f, 3, 3},
                                     {20, 2, 2}, {49, 2, 2}, {50, 1, 1}, {200, 1, 1}};
    for (const Case& c : cases) {
        play->Canon->FireSpeed = c.fireSpeed;
        bool sawLeast = false, sawMost = false;
        // Forty trials are there for the random row. If 4 and 5 are equally likely, the chance of
        // never seeing one of them is 2 in 2^40.
        for (int trial = 0; trial < 40; ++trial) {
            // Without the clearing, droplets of the previous trial would be counted with the new
            // ones.
            effects().Clear();
            RunFrames(1);
            effects().StartBleed(ball);
            const int drops = Live<BloodEffect>();
            EXPECT_GE(drops, c.least) << "fire speed " << c.fireSpeed;
            EXPECT_LE(drops, c.most) << "fire speed " << c.fireSpeed;
            sawLeast |= drops == c.least;
            sawMost |= drops == c.most;
        }
        EXPECT_TRUE(sawLeast && sawMost) << "both ends drawn at fire speed " << c.fireSpeed;
    }
}

TEST_F(EffectControllerTest, ADropletFallsFromBelowTheCentreToJustUnderTheBallInItsColour) {
    Play();
    // At 50 and above a hit makes a single droplet, so First cannot return a different one.
    play->Canon->FireSpeed = 100.f;
    Ball* ball = MakeBall(3, 1000, {0.5f, 2.f});
    ball->Pause();  // keeps the ball where it is while the droplet falls
    effects().StartBleed(ball);
    BloodEffect* drop = First<BloodEffect>();
    ASSERT_NE(drop, nullptr);
    const engine::Rect area = ball->SpriteRenderer->bounds();
    // The ball's centre is at y = 2, so the droplet starts halfway between the centre and the
    // lower edge.
    EXPECT_NEAR(drop->transform().position().y, 2.f - 0.25f * area.height, 1e-3f);
    EXPECT_EQ(drop->SpriteRenderer->color, ball->SpriteRenderer->color);
    RunSeconds(0.2f);
    const engine::Vec2 end = drop->transform().position();
    // Half the height below the centre is the ball's lower edge, which the droplet must have
    // passed. Sideways it may end no further than half the ball's width from the ball's x of 0.5.
    EXPECT_LT(end.y, 2.f - 0.5f * area.height);
    EXPECT_LE(std::fabs(end.x - 0.5f), 0.5f * area.width + 1e-3f);
}

TEST_F(EffectControllerTest, EveryEffectRemovesItselfAfterItsTime) {
    Play();
    play->Canon->FireSpeed = 5.f;
    Ball* ball = MakeBall(1, 1000, {0.f, 2.f});
    effects().StartBleed(ball);
    effects().StartDustEffect(ball);
    effects().StartExploEffect(ball);
    effects().StartPowerUpEff({0.f, -3.f});
    effects().StartRocketEff({0.f, 1.f});
    effects().StartBombEff(
        {1.f, -3.f}, engine::Resources::Load<engine::Prefab>(content::templates::kEffectBomb));
    // The checks follow the lifetimes. At 0.15 s everything is still there, at 0.35 s the droplets
    // and the sprite sheets (6 / 20 = 0.3 s) are over, and at 0.65 s nothing is left.
    RunSeconds(0.15f);
    EXPECT_GE(Live<BloodEffect>(), 4);
    ASSERT_EQ(Live<DustEffect>(), 1);
    // Puffs are round: one scale for both axes.
    const engine::Transform& dust = First<DustEffect>()->transform();
    ASSERT_GE(dust.childCount(), 5);
    for (int i = 0; i < dust.childCount(); ++i) {
        const engine::Vec2 scale = dust.GetChild(i)->localScale();
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_GE(scale.x, 0.2f);
        EXPECT_LE(scale.x, 0.4f);
    }
    EXPECT_EQ(Live<ExplosiveEffect>(), 1);
    ASSERT_EQ(Live<PowerUpEffect>(), 1);
    EXPECT_NEAR(First<PowerUpEffect>()->SpriteRenderer->color.a, 0.5f, 1e-3f) << "the flash holds";
    // One sheet belongs to the rocket and one to the bomb.
    EXPECT_EQ(Live<SpriteSheetEff>(), 2);
    RunSeconds(0.2f);
    EXPECT_EQ(Live<BloodEffect>(), 0) << "droplets last 0.2 to 0.3 s";
    EXPECT_EQ(Live<SpriteSheetEff>(), 0) << "six frames at 20 a second";
    EXPECT_EQ(Live<DustEffect>(), 1);
    RunSeconds(0.3f);
    EXPECT_EQ(effects().ActiveEffects(), 0) << "dust, burst and flash are gone after 0.6 s";
}

TEST_F(EffectControllerTest, EffectsComeBackFromThePoolLikeNewAndMakeNoObjectsOnceWarm) {
    Play();
    play->Canon->FireSpeed = 200.f;
    Ball* big = MakeBall(3, 100000, {0.f, 2.f});
    Ball* small = MakeBall(0, 100000, {1.f, 2.f});
    auto round = [&] {
        effects().StartBleed(small);
        effects().StartDustEffect(big);
        effects().StartExploEffect(big);
        effects().StartExploEffect(small);
        effects().StartRocketEff({0.f, 0.f});
        effects().StartPowerUpEff({0.f, -3.f});
    };
    // Forty rounds one frame apart last about 0.67 s, longer than the 0.6 s within which the
    // effects end. The pool has thus grown to the largest overlap this rhythm needs before the
    // objects are counted.
    for (int i = 0; i < 40; ++i) {
        round();
        RunFrames(1);
    }
    RunSeconds(1.f);
    ASSERT_EQ(effects().ActiveEffects(), 0);
    // Taken with nothing in flight, but the node still holds the pooled copies, so this is the
    // number of objects ever needed so far.
    const int objects = effects().transform().childCount();
    for (int i = 0; i < 40; ++i) {
        round();
        RunFrames(1);
    }
    EXPECT_EQ(effects().transform().childCount(), objects) << "every copy came from the pool";
    std::vector<ExplosiveEffect*> bursts;
    effects().gameObject()->GetComponentsInChildren<ExplosiveEffect>(bursts, false);
    ASSERT_FALSE(bursts.empty());
    for (ExplosiveEffect* b : bursts) {
        // A burst has 3 rings, 10 streaks and 5 puffs, 18 in all. The big ball's burst hides
        // Circle3 and shows 17, so one is added to bring both kinds to the same sum. A reused copy
        // that kept parts of its former burst would exceed it.
        EXPECT_EQ(ActiveChildren(b) + (b->Circle3->gameObject()->activeSelf() ? 0 : 1), 3 + 10 + 5)
            << "parts of one burst only";
    }
    RunSeconds(1.f);
    EXPECT_EQ(effects().ActiveEffects(), 0);
}

TEST_F(EffectControllerTest, ABurstTakesOnePaletteColourAndALargestBallShowsTwoRings) {
    Play();
    Ball* big = MakeBall(3, 1000, {0.f, 2.f});
    Ball* small = MakeBall(0, 1000, {1.f, 2.f});
    effects().StartExploEffect(big);
    effects().StartExploEffect(small);
    std::vector<ExplosiveEffect*> bursts;
    effects().gameObject()->GetComponentsInChildren<ExplosiveEffect>(bursts, false);
    ASSERT_EQ(bursts.size(), 2u);
    // The pool hands copies out in any order: the big ball's burst is the one at x = 0.
    if (bursts[0]->transform().position().x > 0.5f) std::swap(bursts[0], bursts[1]);
    EXPECT_FALSE(bursts[0]->Circle3->gameObject()->activeSelf());
    EXPECT_TRUE(bursts[1]->Circle3->gameObject()->activeSelf());
    EXPECT_GE(bursts[1]->transform().localScale().x, 0.4f);
    const engine::Color c = bursts[1]->Circle1->color;
    bool inPalette = false;
    // The colour is picked at random, so the test asks only that it equals some entry of the
    // palette.
    for (const engine::Color& p : GameColor::GAME_COLOR) inPalette |= p == c;
    EXPECT_TRUE(inPalette);
    EXPECT_EQ(bursts[1]->Circle2->color, c);
    EXPECT_EQ(ActiveChildren(bursts[1]), 3 + 10 + 5) << "rings, streaks, puffs";
    // Spreading over the neighbours, no part of a burst hides a ball or its number.
    std::vector<engine::SpriteRenderer*> parts;
    bursts[1]->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(parts, false);
    ASSERT_FALSE(parts.empty());
    for (const engine::SpriteRenderer* part : parts) {
        // A lower sorting order is drawn first, so the part ends up behind both the ball and its
        // number.
        EXPECT_LT(part->sortingOrder, small->SpriteRenderer->sortingOrder);
        EXPECT_LT(part->sortingOrder, small->TextMesh->sortingOrder);
    }
}

TEST_F(EffectControllerTest, TheCoinTextSwaysAndBlinksRedThenWhiteAtTheEndOfEachLeg) {
    Play();
    auto* text = BaseController::InstantiatePrefab<TextCoin>(DATA_RESOURCES::PREFAB::TEXT_COIN);
    ASSERT_NE(text, nullptr);
    text->StartEffect(12, {0.f, 0.f}, 0.2f, 1.f);
    EXPECT_EQ(text->TextMesh->text, "$12");
    // The text starts one sway width, 0.2, to the right of the point it was given.
    EXPECT_FLOAT_EQ(text->transform().position().x, 0.2f);
    std::vector<float> blinks;
    std::vector<engine::Color> colours;
    engine::Color last = text->TextMesh->color;
    // Ninety frames are 1.5 s. Two legs of at most 0.6 s take 1.2 s, so both blinks fall inside
    // the loop.
    for (int frame = 1; frame <= 90; ++frame) {
        RunFrames(1);
        // Only a change of colour is noted, with its time in seconds: a change seen at frame 30 is
        // stored as 0.5.
        if (!(text->TextMesh->color == last)) {
            last = text->TextMesh->color;
            blinks.push_back(frame / 60.f);
            colours.push_back(last);
        }
    }
    ASSERT_GE(blinks.size(), 2u);
    EXPECT_GE(blinks[0], 0.4f - 1e-3f);
    EXPECT_LE(blinks[0], 0.6f + 1.f / 60.f);
    EXPECT_GT(colours[0].r, 0.9f);
    EXPECT_LT(colours[0].g, 0.5f) << "the first leg ends red";
    EXPECT_EQ(colours[1], engine::Color::White());
    // With the first blink at 0.5 s the second is due at 1 s. Two frames of leeway cover the
    // rounding of both times to whole frames.
    EXPECT_NEAR(blinks[1], 2.f * blinks[0], 2.f / 60.f) << "one blink per leg";
}

// A coin picked up at either wall: its text moves in so that no character leaves the screen
// while it sways.
TEST_F(EffectControllerTest, TheCoinTextKeepsOnScreenAtTheWalls) {
    Play();
    const float edge = FrameGame::VisibleHalfWidth();
    for (float side : {-1.f, 1.f}) {
        SCOPED_TRACE(side);
        auto* text = BaseController::InstantiatePrefab<TextCoin>(DATA_RESOURCES::PREFAB::TEXT_COIN);
        ASSERT_NE(text, nullptr);
        // The coin lies only 0.05 inside the wall and the text has several characters, so without
        // moving in it would reach past the edge.
        text->StartEffect(1234, {side * (edge - 0.05f), 0.f}, 0.2f, 1.f);
        float left = 0.f, right = 0.f;
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(1);
            const engine::Rect b = text->TextMesh->localBounds();
            const float x = text->transform().position().x;
            const float sx = text->transform().lossyScale().x;
            // The bounds are in the text's own space, so they are scaled and shifted to world x
            // before being compared with the screen edge. The extremes are kept over a whole
            // second of swaying, not just for the last frame.
            left = std::min(left, x + b.x * sx);
            right = std::max(right, x + b.xMax() * sx);
        }
        EXPECT_GE(left, -edge - 1e-3f);
        EXPECT_LE(right, edge + 1e-3f);
        engine::Destroy(text->gameObject());
    }
}

TEST_F(EffectControllerTest, NothingOfAnEndedRunIsLeftInTheMenu) {
    Play();
    play->Canon->FireSpeed = 5.f;
    Ball* ball = MakeBall(2, 1000, {0.f, 2.f});
    effects().StartBleed(ball);
    effects().StartExploEffect(ball);
    // The coin gets the cannon's own x, which puts it in the cannon's column while the run is
    // being ended.
    field->SpawnCoin({play->Canon->transform().position().x, -2.5f});
    RunSeconds(0.1f);
    ASSERT_GT(effects().ActiveEffects(), 0);
    // Read just before the run ends, so whatever was collected in the first 0.1 s is already in
    // the number.
    const int coins = data().Coin;
    play->ContinueGameOver();
    RunFrames(1);
    EXPECT_EQ(effects().ActiveEffects(), 0);
    EXPECT_EQ(data().Coin, coins) << "a coin of the ended run is not collected";
    EXPECT_EQ(play->GameStatus, Status::START);
}

}  // namespace

#include <gtest/gtest.h>

#include "PlayScreensFixture.h"

namespace {

class PlayUITest : public PlayScreensFixture {
  protected:
    // Lets the bar's 0.3 s tween finish.
    void Settle() { RunSeconds(0.4f); }
};

TEST_F(PlayUITest, SetLevelShowsTheLevelFromOneAndTheNextWithoutPrefix) {
    struct Case {
        int level;
        const char* current;
        const char* next;
    } cases[] = {{0, "Lv 1", "2"}, {8, "Lv 9", "10"}, {98, "Lv 99", "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        hud->Progress->SetValue(70.f);
        hud->SetPercent(70);
        hud->SetLevel(c.level);
        EXPECT_EQ(TextOf(hud->TextCurrentLevel), c.current);
        EXPECT_EQ(TextOf(hud->TextNextLevel), c.next);
        EXPECT_EQ(data().CurrentLevel, c.level);
        EXPECT_FLOAT_EQ(Bar(), 0.f);  // at once, no tween
        EXPECT_EQ(TextOf(hud->TextScore), "0%");
        EXPECT_EQ(hud->Score, 0);
        EXPECT_TRUE(PanelShown(hud->TextCurrentLevel));
    }
}

TEST_F(PlayUITest, BurstsOfATenBallLevelFillTheBarButThePercentStopsAt99UntilTheClear) {
    hud->SetLevel(0);
    hud->SetMaxBall(10);
    struct Step {
        int counter;
        float bar;
        const char* text;
    } steps[] = {{0, 10.f, "10%"}, {4, 50.f, "50%"}, {8, 90.f, "90%"}, {9, 100.f, "99%"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.counter);
        hud->UpdateProgress(s.counter);
        EXPECT_EQ(TextOf(hud->TextScore), s.text);
        Settle();
        EXPECT_FLOAT_EQ(Bar(), s.bar);
    }
    EXPECT_EQ(hud->Score, 99);
    hud->SetPercent(100);  // the level clear
    EXPECT_EQ(TextOf(hud->TextScore), "100%");
    EXPECT_EQ(hud->Score, 100);
}

TEST_F(PlayUITest, ProgressTruncatesThePercentAndTweensTheBarOverThreeTenths) {
    hud->SetMaxBall(7);
    hud->UpdateProgress(2);  // 300 / 7 = 42.86
    EXPECT_EQ(TextOf(hud->TextScore), "42%");
    RunSeconds(0.15f);
    EXPECT_GT(Bar(), 0.f);
    EXPECT_LT(Bar(), 42.f);
    Settle();
    EXPECT_NEAR(Bar(), 300.f / 7.f, 1e-4f);
}

TEST_F(PlayUITest, ProgressWithoutABallTotalChangesNothing) {
    hud->SetLevel(3);
    hud->SetMaxBall(0);
    Settle();
    hud->SetPercent(12);
    hud->UpdateProgress(5);
    Settle();
    EXPECT_EQ(TextOf(hud->TextScore), "12%");
    EXPECT_EQ(hud->Score, 12);
    EXPECT_FLOAT_EQ(Bar(), 0.f);
}

TEST_F(PlayUITest, SetMaxBallResetsThePercentAtOnceAndSlidesTheBarBack) {
    hud->SetMaxBall(4);
    hud->UpdateProgress(2);
    Settle();
    ASSERT_FLOAT_EQ(Bar(), 75.f);
    hud->SetMaxBall(12);
    EXPECT_EQ(TextOf(hud->TextScore), "0%");
    EXPECT_EQ(hud->NumberOfBallToSpawn(), 12);
    RunSeconds(0.1f);
    EXPECT_GT(Bar(), 0.f);
    Settle();
    EXPECT_FLOAT_EQ(Bar(), 0.f);
}

TEST_F(PlayUITest, BossProgressTruncatesAndTheKillingHitShowsAtMostOneHundred) {
    struct Case {
        float lost;
        const char* text;
        int score;
        float bar;
    } cases[] = {
        {37.9f, "37%", 37, 37.9f}, {99.99f, "99%", 99, 99.99f}, {104.2f, "100%", 100, 100.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lost);
        hud->UpdateProgress2(c.lost);
        EXPECT_EQ(TextOf(hud->TextScore), c.text);
        EXPECT_EQ(hud->Score, c.score);
        Settle();
        EXPECT_NEAR(Bar(), c.bar, 1e-4f);
    }
}

TEST_F(PlayUITest, SurvivalScoreIsGroupedAndTheBestScoreIsShortAboveFourDigits) {
    play->SurvivalMode = true;
    hud->SetLevel(5);
    EXPECT_EQ(TextOf(hud->TextScore), "0");
    EXPECT_EQ(hud->Score, 0);
    EXPECT_FALSE(PanelShown(hud->TextCurrentLevel));
    EXPECT_EQ(data().CurrentLevel, 0);  // survival does not touch the level

    hud->AddScore(9999);
    EXPECT_EQ(TextOf(hud->TextScore), "9,999");
    EXPECT_EQ(TextOf(hud->TextHighScore), "9,999");
    hud->AddScore(2346);
    EXPECT_EQ(TextOf(hud->TextScore), "12,345");
    EXPECT_EQ(TextOf(hud->TextHighScore), "12.3K");
    EXPECT_EQ(data().HighScore, 12345);  // in the record at once

    // The next run starts from 0 and leaves a better best score alone.
    hud->SetLevel(5);
    hud->AddScore(40);
    EXPECT_EQ(TextOf(hud->TextScore), "40");
    EXPECT_EQ(data().HighScore, 12345);
    EXPECT_EQ(TextOf(hud->TextHighScore), "12.3K");
}

TEST_F(PlayUITest, OpenShowsTheLevelRowOrTheBestScoreByMode) {
    for (bool survival : {true, false}) {
        SCOPED_TRACE(survival);
        play->SurvivalMode = survival;
        hud->Open();
        EXPECT_EQ(PanelShown(hud->TextCurrentLevel), !survival);
        EXPECT_EQ(PanelShown(hud->TextHighScore), survival);
        EXPECT_EQ(hud->Progress->gameObject()->activeSelf(), !survival);
        ASSERT_TRUE(hud->ScoreBackground);
        EXPECT_EQ(hud->ScoreBackground->activeSelf(), survival) << "the score's own pill";
    }
}

TEST_F(PlayUITest, CoinCounterFollowsTheRecordEveryFrame) {
    data().Coin = 950;
    RunFrames(1);
    EXPECT_EQ(TextOf(hud->TextCoin), "950");
    data().Coin = 12345;
    RunFrames(1);
    EXPECT_EQ(TextOf(hud->TextCoin), "12.3K");
}

TEST_F(PlayUITest, TheHudNeverTakesThePointer) {
    // The player's finger drives the cannon anywhere on the screen while the HUD is up.
    menu->gameObject()->SetActive(false);
    hud->Open();
    RunSeconds(0.4f);
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    for (float y = 20.f; y < 1280.f; y += 40.f)
        for (float x = 20.f; x < 720.f; x += 40.f)
            ASSERT_EQ(events->Raycast({x, y}), nullptr) << x << ", " << y;
}

}  // namespace

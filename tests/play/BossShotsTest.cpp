// Pictures of boss fights, the mode card and a survival run as the bot plays them, written to
// PNG files when KESTRONY_ART_DIR names a folder; skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AutoPlayFixture.h"
#include "bosses/BombBoss.h"
#include "bosses/Boss.h"
#include "engine/platform/OffscreenBackend.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "screens/ModeGame.h"
#include "support/PictureShots.h"

namespace {

using Status = PlayController::Game_Status;

// Stages fights and menu cards with the bot and renders them at chosen moments. RecordAt puts the
// record at a level and the menu in front, RunUntil or Run carries the game to the wanted moment,
// and Shoot draws the world into the folder held in _dir. Shoot calls with no Run between them
// give one moment at several window sizes.
class BossShots : public AutoPlayFixture {
  protected:
    void SetUp() override {
        // The skip returns from here, so the game is not started and the test body does not run.
        if (!picture_shots::OpenFolder(_dir))
            GTEST_SKIP() << "set KESTRONY_ART_DIR to write the pictures";
        AutoPlayFixture::SetUp();
    }
    void RecordAt(int currentLevel) {
        data().CurrentLevel = currentLevel;
        play->SetGameStatus(Status::START);
    }
    void Shoot(const std::string& name, engine::SizeInt size = {720, 1280}) {
        picture_shots::RenderToPng(*world, size, _dir + "/" + name + ".png");
    }
    // Plays on until a bomb and a thrown ball are in the air together.
    bool BusyField(float seconds) {
        // False when the seconds run out before both are up.
        return RunUntil(
            [&] {
                bool ballUp = false;
                for (const auto& b : field->Balls)
                    if (b && b->transform().position().y > -1.f) ballUp = true;
                bool bombUp = false;
                for (const auto& b : field->BombBosss)
                    if (b && b->transform().position().y > -2.f) bombUp = true;
                // The bomb is waived when there is no boss or its TimeSpawnBall is above 100; a
                // raised ball is then enough.
                return play->GameStatus == Status::PLAYING && ballUp &&
                       (bombUp || !field->Boss || field->Boss->TimeSpawnBall > 100.f);
            },
            seconds);
    }
    std::string _dir;
};

TEST_F(BossShots, BossesMidFightAndDying) {
    data().FireSpeed = 14;
    data().FirePower = 2.5f;
    RecordAt(9);
    StartBot();
    ASSERT_TRUE(RunUntil([&] { return play->GameStatus == Status::PLAYING; }, 10.f));
    Run(3.f);
    EXPECT_TRUE(BusyField(20.f));
    Run(0.3f);  // the thrown ball grown to its size
    Shoot("boss-walker");
    Shoot("boss-walker-phone", {390, 844});
    play->SetBackground(5);  // a night scene: the bombs' rim keeps them in sight
    Shoot("boss-walker-night");
    Boss* boss = field->Boss.Get();
    ASSERT_TRUE(boss);
    // One more than what is left, so a Hearth of 30 takes 31 and the fight ends here.
    boss->Bleed(boss->Hearth + 1.f);
    Run(0.6f);
    Shoot("boss-death-coins");
    // Counted from the Bleed call, the coins are taken at 0.6 s and the fall at 0.6 + 1.75 = 2.35
    // s.
    Run(1.75f);
    Shoot("boss-death-fall");
    ASSERT_TRUE(RunUntil([&] { return play->GameStatus == Status::START; }, 20.f));

    // The first bot goes before the record changes, so it cannot act on the menu that RecordAt
    // opens.
    bot.reset();
    RecordAt(4);
    StartBot();
    ASSERT_TRUE(RunUntil([&] { return play->GameStatus == Status::PLAYING; }, 10.f));
    Run(3.f);
    Shoot("boss-flyer");
}

TEST_F(BossShots, ModeCardAndSurvival) {
    RecordAt(12);
    data().HighScore = 48210;
    // RecordAt entered START before the high score was written; entering it again lets the menu
    // show 48210.
    play->SetGameStatus(Status::START);
    Run(1.5f);
    Shoot("mode-card-normal");
    play->MenuUI->ModeGame->Button->Press();
    Run(0.5f);
    Shoot("mode-card-survival");
    Shoot("mode-card-survival-phone", {390, 844});
    Shoot("mode-card-survival-short", {600, 800});
    AutoPlayer::Options options;
    options.survival = true;
    StartBot(options);
    ASSERT_TRUE(RunUntil([&] { return play->GameStatus == Status::PLAYING; }, 10.f));
    Run(25.f);
    Shoot("survival-run");
    Shoot("survival-run-phone", {390, 844});
}

TEST_F(BossShots, LockedSurvivalCard) {
    // One short of the 9 at which the survival play test gets its run, so the press meets a locked
    // card.
    RecordAt(8);
    Run(1.f);
    play->MenuUI->ModeGame->Button->Press();
    Run(0.4f);
    Shoot("mode-card-locked");
}

}  // namespace

// Renders the end-of-level dialogs over the running game to PNG files for looking at, when
// KESTRONY_ART_DIR names a folder; skipped otherwise. The game starts in each window size in
// turn: 720×1280 gives the plain names, 390×844 "-phone", 1280×720 "-wide", the rest "-WxH".
#include <gtest/gtest.h>

#include <string>

#include "DialogShotsFixture.h"
#include "dialogs/DialogDailyMission.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/DialogIdleEarn.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogQuit.h"
#include "dialogs/DialogRateUs.h"
#include "dialogs/DialogSetting.h"
#include "screens/MenuUI.h"
#include "screens/ModeGame.h"
#include "shop/DialogShopCanon.h"

namespace {

class DialogShots : public DialogShotsFixture {
  protected:
    DialogShots() : DialogShotsFixture("dialog", 1234) {}
};

TEST_P(DialogShots, LevelClear) {
    data().CurrentLevel = 3;
    play->StartGame();
    play->NextLevel();
    RunSeconds(1.5f + 0.5f);  // the pause, the opening, and the confetti falling
    Shoot("dialog-level-clear");
    RunSeconds(0.8f);  // the number has flipped to the next level
    Shoot("dialog-level-clear-next");
}

TEST_P(DialogShots, GameOver) {
    data().CurrentLevel = 9;
    data().FirstDie = true;
    data().HighPercent = 82;
    ads().testNoAdAvailable = true;
    Play();
    play->CurrentCoin = 37;
    play->PlayUI->Score = 64;
    play->GameOver();
    RunSeconds(0.5f);
    Shoot("dialog-game-over");
}

TEST_P(DialogShots, SecondChance) {
    play->SetBackground(5);
    data().CurrentLevel = 4;
    data().FirstDie = true;
    Play();
    play->PlayUI->SetLevel(4);
    play->PlayUI->SetMaxBall(10);
    play->PlayUI->UpdateProgress(7);
    play->PlayUI->SetPercent(71);
    play->GameOver();
    RunSeconds(1.5f);
    Shoot("dialog-second-chance");
}

TEST_P(DialogShots, PausedRunAndQuitPrompt) {
    data().CurrentLevel = 2;
    play->StartGame();
    play->Canon->TimeImmortal = 1e6f;
    RunSeconds(4.f);  // balls on the field
    dialogs().DialogPause()->Show();
    RunSeconds(0.5f);
    Shoot("dialog-paused");
    dialogs().DialogPause()->Menu();
    RunSeconds(1.f);
    dialogs().DialogQuit()->Show();
    RunSeconds(0.5f);
    Shoot("dialog-quit");
}

TEST_P(DialogShots, ToastOverTheMenu) {
    dialogs().Toast()->Show("The leaderboard is coming soon");
    RunSeconds(0.5f);
    Shoot("dialog-toast");
}

TEST_P(DialogShots, ComingBack) {
    // Day 4 of the week: three days taken, cannon 3 on offer, the rest still to come.
    data().DailyRewardCycleCount = 3;
    data().CannonStatuses[5].IsOpen = true;
    data().LastOnlineTime = kNoon - 3LL * 3600 * engine::Clock::kTicksPerSecond;
    data().DailyRewardLastTime = kNoon - engine::Clock::kTicksPerDay;
    world->SendApplicationPause(false);
    RunSeconds(0.6f);
    Shoot("dialog-daily-reward");
    dialogs().DialogDailyReward()->Hide();
    RunSeconds(0.5f);
    Shoot("dialog-idle-earn");
    dialogs().DialogIdleEarn()->Hide();
    RunSeconds(0.5f);

    data().NumBallShoot = 500;
    data().NumUpgradeSpeed = 4;
    data().NumPlay = 17;
    dialogs().DialogDailyMission()->Show();
    RunSeconds(0.6f);
    Shoot("dialog-daily-missions");
    dialogs().DialogDailyMission()->Hide();
    RunSeconds(0.5f);

    data().IsMusic = false;
    dialogs().DialogSetting()->Show();
    RunSeconds(0.6f);
    Shoot("dialog-settings");
    dialogs().DialogSetting()->Hide();
    RunSeconds(0.5f);
    dialogs().DialogRateUs()->Show();
    RunSeconds(0.6f);
    Shoot("dialog-rate-us");
}

// The menu after a press on the mode card's right arrow: the survival card, the menu still open.
TEST_P(DialogShots, MenuAfterTheModeArrow) {
    data().CurrentLevel = 9;
    play->SetGameStatus(PlayController::Game_Status::START);
    RunSeconds(0.6f);
    const engine::Vec2 at =
        engine::ui::RectTransform::Of(play->MenuUI->ModeGame->NextMode->gameObject())
            ->worldRect()
            .center();
    engine::ui::EventSystem::Current()->PointerDown(0, at);
    engine::ui::EventSystem::Current()->PointerUp(0, at);
    RunSeconds(0.6f);
    Shoot("menu-mode-arrow");
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogShots,
                         ::testing::Values(engine::SizeInt{720, 1280}, engine::SizeInt{390, 844},
                                           engine::SizeInt{360, 840}, engine::SizeInt{600, 800},
                                           engine::SizeInt{1280, 720}, engine::SizeInt{300, 900}),
                         picture_shots::SizeName);

}  // namespace

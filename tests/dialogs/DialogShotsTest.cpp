// Renders the end-of-level dialogs over the running game to PNG files for looking at, when
// KESTRONY_ART_DIR names a folder; skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DialogFixture.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogQuit.h"
#include "dialogs/DialogSetting.h"
#include "engine/platform/OffscreenBackend.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"

namespace {

class DialogShots : public DialogFixture {
protected:
    void SetUp() override {
        const char* dir = std::getenv("KESTRONY_ART_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "set KESTRONY_ART_DIR to write the dialog pictures";
        dir_ = dir;
        std::filesystem::create_directories(dir_);
        DialogFixture::SetUp();
        play->SetBackground(0);
        data().Coin = 1234;
        RunSeconds(0.6f);
    }
    void Shoot(const std::string& name, engine::SizeInt size = {720, 1280}) {
        auto backend = engine::OffscreenBackend::Create(size);
        ASSERT_NE(backend, nullptr);
        engine::RenderSystem& rs = world->System<engine::RenderSystem>();
        rs.SetTarget(backend.get());
        rs.Render();
        rs.SetTarget(nullptr);
        engine::Image img;
        ASSERT_TRUE(backend->ReadPixels(img));
        const std::string file = dir_ + "/" + name + ".png";
        EXPECT_TRUE(engine::WritePng(file.c_str(), img)) << file;
    }
    std::string dir_;
};

TEST_F(DialogShots, LevelClear) {
    data().CurrentLevel = 3;
    play->StartGame();
    play->NextLevel();
    RunSeconds(1.5f + 0.5f);  // the pause, the opening, and the confetti falling
    Shoot("dialog-level-clear");
    Shoot("dialog-level-clear-phone", {450, 800});
    Shoot("dialog-level-clear-wide", {1280, 720});
    RunSeconds(0.8f);  // the number has flipped to the next level
    Shoot("dialog-level-clear-next");
}

TEST_F(DialogShots, GameOver) {
    data().CurrentLevel = 9;
    data().FirstDie = true;
    data().HighPercent = 82;
    ads().Ready = false;
    Play();
    play->CurrentCoin = 37;
    play->PlayUI->Score = 64;
    play->GameOver();
    RunSeconds(0.5f);
    Shoot("dialog-game-over");
    Shoot("dialog-game-over-phone", {450, 800});
}

TEST_F(DialogShots, SecondChance) {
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
    Shoot("dialog-second-chance-phone", {450, 800});
}

TEST_F(DialogShots, PausedRunAndQuitPrompt) {
    data().CurrentLevel = 2;
    play->StartGame();
    play->Canon->TimeImmortal = 1e6f;
    RunSeconds(4.f);  // balls on the field
    dialogs().DialogPause()->Show();
    RunSeconds(0.5f);
    Shoot("dialog-paused");
    Shoot("dialog-paused-phone", {390, 844});
    dialogs().DialogPause()->Menu();
    RunSeconds(1.f);
    dialogs().DialogQuit()->Show();
    RunSeconds(0.5f);
    Shoot("dialog-quit");
    Shoot("dialog-quit-phone", {390, 844});
}

TEST_F(DialogShots, ToastOverTheMenu) {
    dialogs().Toast()->Show("The shop is coming soon");
    RunSeconds(0.5f);
    Shoot("dialog-toast");
    dialogs().DialogSetting()->Show();
    RunSeconds(0.5f);
    Shoot("dialog-placeholder");
}

}  // namespace

/*
 * Clicks through the settings switches and the rating prompt and checks what each leaves behind. A
 * switch has to change the game data, its cross and the stored text together, and the music switch
 * must also reach the audio source. The rating choices have to close their prompt.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "dialogs/DialogRateUs.h"
#include "dialogs/DialogSetting.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/WebAddress.h"

namespace {

class SettingsAndRatingTest : public DialogFixture {
  protected:
    DialogSetting* settings() { return dialogs().DialogSetting(); }
    // Reads the cross's own active flag, so the answer does not depend on whether the dialog
    // around it is active. A missing image counts as not crossed.
    static bool Crossed(const engine::Ref<engine::ui::Image>& x) {
        return x && x->gameObject()->activeSelf();
    }
};

TEST_F(SettingsAndRatingTest, EachSwitchFlipsItsSettingAndCrossAndIsKept) {
    settings()->Show();
    RunSeconds(0.5f);
    EXPECT_FALSE(Crossed(settings()->ImageXVibrate));
    EXPECT_FALSE(Crossed(settings()->ImageXMusic));
    EXPECT_FALSE(Crossed(settings()->ImageXSound));
    struct Switch {
        engine::Ref<engine::ui::Button> button;
        engine::Ref<engine::ui::Image> cross;
        // A pointer to member lets one loop read a different setting in each lap. The settings
        // start switched on, so the first click turns one off and the second restores it.
        bool DataGame::*setting;
    };
    for (const Switch& s :
         {Switch{settings()->ButtonVibrate, settings()->ImageXVibrate, &DataGame::IsVibrate},
          Switch{settings()->ButtonMusic, settings()->ImageXMusic, &DataGame::IsMusic},
          Switch{settings()->ButtonSound, settings()->ImageXSound, &DataGame::IsSound}}) {
        Click(s.button);
        EXPECT_FALSE(data().*s.setting);
        EXPECT_TRUE(Crossed(s.cross));
        EXPECT_NE(store.GetString(Preference::DATA).find("false"), std::string::npos);
        Click(s.button);
        EXPECT_TRUE(data().*s.setting);
        EXPECT_FALSE(Crossed(s.cross));
    }
    // Reopened with a setting off, its cross is there.
    data().IsSound = false;
    // The setting was changed in the data without a click, so only Show can bring the cross up to
    // date.
    settings()->Hide();
    RunSeconds(0.5f);
    settings()->Show();
    EXPECT_TRUE(Crossed(settings()->ImageXSound));
    EXPECT_FALSE(Crossed(settings()->ImageXMusic));
}

TEST_F(SettingsAndRatingTest, MusicOffStopsTheMusicThatPlaysAndTheNextRunPlaysNone) {
    AudioController& audio = *GameController::AudioController;
    play->StartGame();
    RunFrames(2);
    ASSERT_TRUE(audio.AudioSource()->loop()) << "a run plays its music";
    settings()->Show();
    // The looping flag is the sign of playing music. The switch must stop the current music at
    // once and not only keep the next from starting.
    settings()->SwitchMusic();
    EXPECT_FALSE(audio.AudioSource()->loop());
    EXPECT_EQ(audio.AudioSource()->clip(), nullptr);
    settings()->Hide();
    // Ends the run, so that StartGame begins a new one with the setting still off.
    play->ContinueGameOver();
    play->StartGame();
    RunFrames(2);
    EXPECT_FALSE(audio.AudioSource()->loop()) << "music stays off";
}

TEST_F(SettingsAndRatingTest, EveryRatingChoiceClosesThePrompt) {
    DialogRateUs* rate = dialogs().DialogRateUs();
    for (auto choice :
         {&DialogRateUs::Button14Stars, &DialogRateUs::ButtonClose, &DialogRateUs::Button5Stars}) {
        rate->Show();
        RunSeconds(0.5f);
        Click(rate->*choice);
        EXPECT_FALSE(rate->IsOpen());
        RunSeconds(0.5f);
        EXPECT_FALSE(Active(rate));
    }
    // Only asks whether the address may be opened; no page is opened by this check.
    EXPECT_TRUE(engine::WebAddress::IsAllowed(GameController::StorePageAddress))
        << "the default store page opens";
}

}  // namespace

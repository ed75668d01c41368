/*
 * Opens the settings and rating dialogs on the fixture's stage, clicks their buttons and checks
 * what follows in the game data, the saved text, the crosses, the music and the dialogs
 * themselves. Show is usually followed by half a second of running time before a click, and Hide
 * by the same wait before the next Show. The dialogs come from the fixture and the settings are
 * read and written through the shared game data, so a test can change a flag behind the dialog's
 * back and see whether reopening picks it up.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "dialogs/DialogRateUs.h"
#include "dialogs/DialogSetting.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/ReplayOffer.h"
#include "engine/platform/WebAddress.h"
#include "engine/ui/RectTransform.h"

namespace {

class SettingsAndRatingTest : public DialogFixture {
  protected:
    DialogSetting* settings() { return dialogs().DialogSetting(); }
    // A missing image counts as not crossed, so it is the later EXPECT_TRUE that proves the image
    // is there at all.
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
        // A pointer to member lets one loop body read three different flags of the same data
        // object.
        bool DataGame::*setting;
    };
    for (const Switch& s :
         {Switch{settings()->ButtonVibrate, settings()->ImageXVibrate, &DataGame::IsVibrate},
          Switch{settings()->ButtonMusic, settings()->ImageXMusic, &DataGame::IsMusic},
          Switch{settings()->ButtonSound, settings()->ImageXSound, &DataGame::IsSound}}) {
        Click(s.button);
        EXPECT_FALSE(data().*s.setting);
        EXPECT_TRUE(Crossed(s.cross));
        // The word is looked for anywhere in the saved text, so the second click turns the setting
        // on again before the next pass.
        EXPECT_NE(store.GetString(Preference::DATA).find("false"), std::string::npos);
        Click(s.button);
        EXPECT_TRUE(data().*s.setting);
        EXPECT_FALSE(Crossed(s.cross));
    }
    // Reopened with a setting off, its cross is there.
    data().IsSound = false;
    // The flag was set without a click, so only the reopening can bring the cross up.
    settings()->Hide();
    RunSeconds(0.5f);
    settings()->Show();
    EXPECT_TRUE(Crossed(settings()->ImageXSound));
    EXPECT_FALSE(Crossed(settings()->ImageXMusic));
}

// The replay's button is there only while the platform can hand over the session's replay;
// without it OK stands in the middle, with it the two share the row and a tap offers it.
TEST_F(SettingsAndRatingTest, TheReplayButtonShowsWhereAReplayCanBeOffered) {
    auto x = [](const engine::Ref<engine::ui::Button>& b) {
        return engine::ui::RectTransform::Of(b->gameObject())->anchoredPosition().x;
    };
    settings()->Show();
    RunSeconds(0.5f);
    ASSERT_TRUE(settings()->ButtonReplay);
    EXPECT_FALSE(settings()->ButtonReplay->gameObject()->activeSelf());
    EXPECT_EQ(x(settings()->ButtonClose), 0.f);
    settings()->Hide();
    RunSeconds(0.5f);

    int offered = 0;
    // The callback holds a reference to a local variable, so it has to be taken away before the
    // test returns.
    engine::ReplayOffer::Set([&offered] { ++offered; });
    settings()->Show();
    RunSeconds(0.5f);
    EXPECT_TRUE(settings()->ButtonReplay->gameObject()->activeSelf());
    EXPECT_GT(x(settings()->ButtonClose), 0.f);
    // The two buttons mirror each other about x = 0, the place where OK stands alone.
    EXPECT_EQ(x(settings()->ButtonReplay), -x(settings()->ButtonClose));
    Click(settings()->ButtonReplay);
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(settings()->IsOpen()) << "the dialog stays for the other settings";
    engine::ReplayOffer::Set(nullptr);
    settings()->Hide();
    RunSeconds(0.5f);
    settings()->Show();
    EXPECT_FALSE(settings()->ButtonReplay->gameObject()->activeSelf());
}

TEST_F(SettingsAndRatingTest, MusicOffStopsTheMusicThatPlaysAndTheNextRunPlaysNone) {
    AudioController& audio = *GameController::AudioController;
    play->StartGame();
    RunFrames(2);
    ASSERT_TRUE(audio.AudioSource()->loop()) << "a run plays its music";
    settings()->Show();
    settings()->SwitchMusic();
    EXPECT_FALSE(audio.AudioSource()->loop());
    EXPECT_EQ(audio.AudioSource()->clip(), nullptr);
    settings()->Hide();
    // Ends the first run, so that the next StartGame begins a second one with the setting already
    // off.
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
        // The dialog counts as closed right after the click, while its object is checked only
        // after another half second.
        EXPECT_FALSE(rate->IsOpen());
        RunSeconds(0.5f);
        EXPECT_FALSE(Active(rate));
    }
    EXPECT_TRUE(engine::WebAddress::IsAllowed(GameController::StorePageAddress))
        << "the default store page opens";
}

}  // namespace

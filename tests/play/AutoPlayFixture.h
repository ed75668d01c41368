#pragma once
#include <functional>
#include <memory>
#include <string>

#include "bot/AutoPlayer.h"
#include "bot/ScreenTaps.h"
#include "data/DataGameXml.h"
#include "dialogs/DialogGameOver.h"
#include "dialogs/DialogLevelClear.h"
#include "dialogs/DialogSecondChance.h"
#include "gameplay/PlayStageFixture.h"
#include "services/AdsController.h"

// The whole game booted headless (the play stage open, status START), played frame by frame as
// the application runs it, with the bot's turn after every frame when it is switched on.
class AutoPlayFixture : public PlayStageFixture {
  protected:
    static constexpr int kFramesPerSecond = 60;

    void TearDown() override {
        bot.reset();
        PlayStageFixture::TearDown();
    }

    // A bot that keeps its lines to itself.
    void StartBot(AutoPlayer::Options options = {}) {
        options.out = nullptr;
        bot = std::make_unique<AutoPlayer>(options);
    }

    // One frame: the scripted input applies, the world runs, then the bot reads it.
    void Frame() {
        engine::Input::BeginFrame();
        world->Frame(1.f / 60.f);
        if (bot) bot->Tick();
    }
    // Frames until `done` holds (checked after each), at most `seconds` of game time; true
    // when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const int frames = static_cast<int>(seconds * kFramesPerSecond);
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }

    static DialogManager& dialogs() { return *GameController::DialogManager; }
    // The dialog of a kind if it was ever made (without making it).
    template <class T>
    static T* Made() {
        for (const engine::Ref<Popup>& p : dialogs().ListDialogs)
            if (auto* d = dynamic_cast<T*>(p.Get())) return d;
        return nullptr;
    }
    template <class T>
    static int Shown() {
        const T* d = Made<T>();
        return d ? d->ShowCount() : 0;
    }

    // The record as the store holds it now, which must be there.
    DataGame Stored() {
        EXPECT_TRUE(store.HasKey(Preference::DATA));
        return PlayStageFixture::Stored();
    }

    std::unique_ptr<AutoPlayer> bot;
};

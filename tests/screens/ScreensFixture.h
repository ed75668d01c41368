#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "data/PreferenceFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "gameplay/PlayController.h"
#include "screens/GameState.h"

// A world with the application root's audio service on the null audio device, a short "appear"
// clip to count, and a play controller the screens find. The play controller's object is kept
// inactive so that only the fields the screens read matter, whatever the controller does on its
// own frames.
class ScreensFixture : public PreferenceFixture {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        PreferenceFixture::SetUp();
        engine::Input::Reset();
        engine::Resources::Put<engine::AudioClip>(
            DATA_RESOURCES::AUDIO::APPEAR,
            std::make_shared<engine::AudioClip>("appear", 1, std::vector<float>(2205, 0.1f)));
        engine::GameObject* audioObject = engine::GameObject::Create("AudioController");
        audioObject->AddComponent<engine::AudioSource>();
        GameController::AudioController = audioObject->AddComponent<AudioController>();
        engine::GameObject* playObject = engine::GameObject::Create("PlayController");
        playObject->SetActive(false);
        play = playObject->AddComponent<PlayController>();
    }
    void TearDown() override {
        GameController::AudioController = nullptr;
        engine::Input::Reset();
        PreferenceFixture::TearDown();
    }

    DataGame& data() { return Preference::Instance().DataGame; }
    int AppearPlays() {
        auto& device =
            dynamic_cast<engine::NullAudioDevice&>(world.System<engine::AudioSystem>().device());
        return device.CountPlays("appear");
    }
    void RunSeconds(float seconds) { world.RunSeconds(seconds, kFrame); }
    void RunFrames(int n) { world.RunFrames(n, kFrame); }

    engine::World world;
    PlayController* play = nullptr;
};

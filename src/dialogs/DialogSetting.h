#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

// The switches for vibration, music and sound, kept in the player record; a cross lies over
// each switch while it is off. Turning the music off also stops the music that is playing.
// Where the platform can hand over the session's replay (the web page downloads it), a button
// beside OK does, for a bug report; elsewhere OK stands alone.
class DialogSetting : public Popup {
  public:
    // Set in the template.
    engine::Ref<engine::ui::Button> ButtonClose;
    engine::Ref<engine::ui::Button> ButtonVibrate;
    engine::Ref<engine::ui::Button> ButtonMusic;
    engine::Ref<engine::ui::Button> ButtonSound;
    engine::Ref<engine::ui::Button> ButtonReplay;
    engine::Ref<engine::ui::Image> ImageXVibrate;
    engine::Ref<engine::ui::Image> ImageXMusic;
    engine::Ref<engine::ui::Image> ImageXSound;

    void Show() override;
    void SwitchVibrate();
    void SwitchMusic();
    void SwitchSound();
    void DownloadReplay();

  protected:
    void Start() override;

  private:
    void ShowCrosses();
    void PlaceReplayButton();
};

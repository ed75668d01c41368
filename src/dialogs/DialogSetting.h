#pragma once
#include <cstdint>

#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// The switches for vibration, music and sound, kept in the player record; a cross lies over
// each switch while it is off. Turning the music off also stops the music that is playing.
// Where the platform can hand over the session's replay (the web page downloads it), a button
// beside OK does, for a bug report; elsewhere OK stands alone.
// Below the switches, the account on the game server: sign out, link a device (its own dialog)
// and delete my data (after a confirmation). Without a server (--server) they stay in place,
// disabled, and the line under them says why; with one they always take a press.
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
    engine::Ref<engine::ui::Button> ButtonSignOut;
    engine::Ref<engine::ui::Button> ButtonLinkDevice;
    engine::Ref<engine::ui::Button> ButtonDeleteData;
    engine::Ref<engine::ui::Text> TextAccount;

    void Show() override;
    void SwitchVibrate();
    void SwitchMusic();
    void SwitchSound();
    void DownloadReplay();
    void SignOut();
    void OpenLinkDevice();
    void OpenDeleteData();

    // The line under the account's buttons for the connection's state (no server, signing in,
    // offline, signed in or out) or the outcome of the last action.
    static const char* AccountLine(bool server, bool signedIn, bool signedOut, bool offline);

    // Engine callbacks (public: the engine looks for an Update of the class's own).
    void Update() override;

  protected:
    void Start() override;

  private:
    void ShowCrosses();
    void PlaceReplayButton();
    void ShowAccount();

    uint64_t _accountVersion = ~0ull;
    int _accountShape = -1;  // the connection's state last shown
};

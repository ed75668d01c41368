#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/Popup.h"
#include "engine/core/Object.h"
#include "services/ServerAnswers.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// Links two devices to one player on the game server. This device can ask for a one-time code
// (shown with the time it has left) to enter on the other device; or take the other device's
// code, typed on the keys drawn here (touch or mouse, no system keyboard), after which this
// device plays as that player.
class DialogLinkDevice : public Popup {
  public:
    static constexpr std::size_t kCodeLength = ServerAnswers::kLinkCodeLength;
    static constexpr std::size_t kLetters = ServerAnswers::kLinkCodeAlphabet.size();

    // Set in the template.
    engine::Ref<engine::ui::Button> ButtonClose;
    engine::Ref<engine::ui::Button> ButtonGetCode;
    engine::Ref<engine::ui::Button> ButtonLink;
    engine::Ref<engine::ui::Button> ButtonErase;
    engine::Ref<engine::ui::Text> TextCode;      // the code given to this device
    engine::Ref<engine::ui::Text> TextTimeLeft;  // and how long it lasts
    engine::Ref<engine::ui::Text> TextStatus;
    std::array<engine::Ref<engine::ui::Text>, kCodeLength> Slots;  // the code being entered
    std::array<engine::Ref<engine::ui::Button>, kLetters> Keys;    // in the alphabet's order

    void Show() override;
    void GetCode();
    // A key of the alphabet pressed: added while the code is short of its length.
    void Type(char letter);
    void Erase();
    void Link();
    const std::string& Entered() const { return _entered; }

    // "9:59 left", or "expired" at 0.
    static std::string TimeLeftText(int seconds);

    // Engine callbacks (public: the engine looks for an Update of the class's own).
    void Update() override;

  protected:
    void Start() override;

  private:
    void ShowEntered();
    void ShowAccount();

    std::string _entered;
    uint64_t _accountVersion = ~0ull;
    int _secondsShown = -1;
};

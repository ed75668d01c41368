#pragma once
#include <cstdint>

#include "dialogs/Popup.h"
#include "engine/core/Object.h"

class ServerAccount;

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// Asks before the game server deletes everything it keeps of the player (boards, achievements,
// the saved copy of the record); on DELETE it does, and this device signs out. The progress on
// this device stays.
class DialogDeleteData : public Popup {
  public:
    // Set in the template.
    engine::Ref<engine::ui::Button> ButtonDelete;
    engine::Ref<engine::ui::Button> ButtonCancel;
    engine::Ref<engine::ui::Text> TextStatus;

    void Show() override;
    void Confirm();

    // Engine callbacks (public: the engine looks for an Update of the class's own).
    void Update() override;

  protected:
    void Start() override;

  private:
    void ShowAccount();
    bool CanAsk(const ServerAccount& account) const;

    uint64_t _accountVersion = ~0ull;
    bool _asked = false;  // DELETE was pressed since this dialog opened
};

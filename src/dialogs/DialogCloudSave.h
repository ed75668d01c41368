#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"
#include "services/CloudSave.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// Asks which copy of the player's progress to keep when the game server's differs from this
// device's: each side's level, coins and cannons, and a button under each. Nothing is replaced
// before a button is pressed; the back key closes the card and leaves both copies as they are.
class DialogCloudSave : public Popup {
  public:
    // One side of the choice, set in the template.
    struct Side {
        engine::Ref<engine::ui::Text> TextLevel;
        engine::Ref<engine::ui::Text> TextCoin;
        engine::Ref<engine::ui::Text> TextCannons;
        engine::Ref<engine::ui::Button> Button;
    };
    Side Device;
    Side Cloud;
    // Says why the choice is asked; rewritten each time the card opens.
    engine::Ref<engine::ui::Text> TextCaption;

    static constexpr const char* CAPTION_CONFLICT = "Both copies have new progress.";
    static constexpr const char* CAPTION_NEWER = "The cloud has newer progress.";

    // `conflict`: both sides changed; otherwise the cloud's is the newer one.
    void Show(bool conflict, const CloudSave::Summary& device, const CloudSave::Summary& cloud);
    void Choose(CloudSave::Choice choice);
    void OnBackPressed() override;

  protected:
    void Start() override;

  private:
    using Popup::Show;
};

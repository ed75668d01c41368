#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// Asks before the game closes (the back key on the main menu). Quit leaves through the
// application's ordinary quit, which saves the record; cancel, the back key or a tap beside the
// panel closes the card.
class DialogQuit : public Popup {
  public:
    // Set in the template.
    engine::Ref<engine::ui::Button> ButtonQuit;
    engine::Ref<engine::ui::Button> ButtonCancel;
    // Over the whole backdrop, below the panel's buttons.
    engine::Ref<engine::ui::Button> ButtonBackdrop;
    // Says whether the progress is safe; rewritten each time the card opens.
    engine::Ref<engine::ui::Text> TextCaption;

    // Whether the game can close itself: a desktop window, not a web page (the browser owns
    // the page; there is nothing to quit).
    static bool Available();

    void Show() override;
    void Quit();
    void Cancel();

  protected:
    void Start() override;
};

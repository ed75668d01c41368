#pragma once
#include <string>
#include <string_view>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

// A strip over every screen and dialog that tells the player, once per session, that progress
// cannot be saved and why. It watches the player record's save problem rather than the save
// calls, so a problem known at start-up (an unreadable record) and a save that fails later are
// told alike, whoever saved. It takes no presses: the game under it goes on.
class SaveProblemBanner : public BaseController {
  public:
    static constexpr std::string_view kLead = "Progress can't be saved: ";
    // Long enough to read two lines, short enough not to stand in the way.
    static constexpr float kTimeShown = 6.f;
    static constexpr float kTimeFade = 0.4f;
    // Above the play screens and the dialog layer.
    static constexpr int kSortOrder = 100;

    // The banner's own canvas and its hidden strip, under `parent`.
    static SaveProblemBanner* Create(engine::GameObject* parent);

    // The strip (inactive while nothing is told), its fade and its line.
    engine::Ref<engine::GameObject> Strip;
    engine::Ref<engine::ui::CanvasGroup> Fade;
    engine::Ref<engine::ui::Text> Text;

    // The problem has been told in this session (the strip may have faded since).
    bool Told() const { return _told; }
    bool Showing() const;
    // What the strip says, or "" before anything was told.
    const std::string& Message() const { return _message; }

    void Update() override;

  private:
    void Show(const std::string& problem);
    engine::Routine HideLater();

    bool _told = false;
    std::string _message;
};

#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class ShrinkToFit;
}  // namespace ui
}  // namespace engine

namespace content {

// The menu's middle column (title, mode cards, start prompt) on a screen with little room
// between the bars: while the mode cards are hidden their slot closes, the title comes down to
// the prompt and the column, now shorter, shrinks less. With room for the whole column it keeps
// its one layout, the slot open.
class MenuColumn : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::RectTransform> Title;
    engine::Ref<engine::GameObject> ModeCards;
    engine::Ref<engine::ui::ShrinkToFit> Fit;
    // The column's height and the title's height above its bottom, with the slot open and shut.
    float OpenHeight = 0.f, OpenTitleY = 0.f;
    float ShutHeight = 0.f, ShutTitleY = 0.f;

    // Public so that the world can see the class takes part in the late-update pass.
    void LateUpdate() override;
    // Lays the column out for the room it has now.
    void Apply();
    bool slotShut() const { return _shut; }

  protected:
    void OnEnable() override;

  private:
    bool _shut = false;
};

}  // namespace content

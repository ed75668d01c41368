#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Base of the widgets that take input (buttons, sliders): an interactable flag, and a target
// graphic tinted by state (Unity's colour-tint transition: white, pressed grey, disabled faded).
class Selectable : public UIBehaviour, public PointerHandler {
  public:
    // Public so that the world can see the class takes part in the late-update pass.
    void LateUpdate() override;
    enum class Transition : uint8_t { None, ColorTint };
    struct ColorBlock {
        Color normal = Color::White();
        Color pressed{0.784f, 0.784f, 0.784f, 1.f};
        Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
    };

    bool interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // Own flag, active and enabled, and no canvas group above that forbids interaction.
    bool IsInteractable() const;
    bool isPressed() const { return _pressed; }

    // The graphic tinted by state; defaults to the graphic on this object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { _target = g; }
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

  protected:
    void Awake() override;
    void OnDisable() override;
    void SetPressed(bool on) { _pressed = on; }

  private:
    Ref<Graphic> _target;
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine::ui

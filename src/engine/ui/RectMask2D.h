#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Clips the drawing of its object's descendants to its rectangle (axis-aligned on screen), and
// keeps pointers outside the rectangle from reaching them.
class RectMask2D final : public UIBehaviour {
  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui

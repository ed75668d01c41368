#pragma once
#include "engine/core/Behaviour.h"

namespace engine::ui {

class RectTransform;

// Base of the UI's behaviours: they live on objects with a RectTransform (added when missing).
// Subclasses that override Awake or OnDestroy call the base version first.
class UIBehaviour : public Behaviour {
  public:
    RectTransform* rectTransform() const;

  protected:
    void Awake() override;

  private:
    mutable RectTransform* _rect = nullptr;
};

}  // namespace engine::ui

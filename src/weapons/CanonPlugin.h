#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// Base of the cannon's attachments (rocket launcher, laser), shown only while the cannon fires.
class CanonPlugin : public engine::Behaviour {
  public:
    // Activates or deactivates the attachment's own object, and everything on and under it.
    virtual void SetVisible(bool visible) { gameObject()->SetActive(visible); }
};

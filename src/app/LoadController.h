#pragma once
#include "app/StageController.h"
#include "engine/core/Routine.h"

// The first stage's loader: goes straight on to the play stage.
class LoadController : public StageController {
  public:
    void Start() override;

  private:
    engine::Routine OpenPlay();
};

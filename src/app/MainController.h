#pragma once
#include "app/StageController.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

// Controller of the optional "Main" stage; its play button leads to the play stage.
class MainController : public StageController {
  public:
    engine::Ref<engine::ui::Button> ButtonPlay;  // set by the stage layout

    void Start() override;
    void Play();
};

#pragma once
#include <functional>

#include "app/StageController.h"

// Controller of the optional "Main" stage; its play button leads to the play stage.
class MainController : public StageController {
public:
    // Hooked to the stage's play button by the stage layout (set before the first frame).
    std::function<void(std::function<void()>)> ButtonPlay;

    void Start() override;
    void Play();
};

#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

// One cell of the reward calendar, as the template lays it out; it has no behaviour.
struct Day {
    int Id = 0;
    engine::Ref<engine::ui::Image> Background;
    engine::Ref<engine::GameObject> GoDone;    // the claimed mark
    engine::Ref<engine::GameObject> Flash;     // the highlight of the offered day
    engine::Ref<engine::GameObject> GoCannon;  // a cannon's trial runs as the reward
    engine::Ref<engine::GameObject> GoCoin;    // coins as the reward
    engine::Ref<engine::GameObject> GoLocked;  // a day still to come (optional)
};

#pragma once
#include <functional>

#include "app/BaseController.h"

// Rewarded video. The two networks' local stand-ins come with the rewarded-video service.
class AdsController : public BaseController {
public:
    using AdCallBack = std::function<void()>;
};

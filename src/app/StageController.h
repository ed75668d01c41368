#pragma once
#include "app/BaseController.h"

// Base of the controllers of whole stages; the stage manager tells them when they open and close.
class StageController : public BaseController {
  public:
    virtual void OnStageOpen() {}
    virtual void OnStageClose() {}
};

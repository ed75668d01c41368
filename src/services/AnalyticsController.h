#pragma once
#include <string_view>

#include "app/BaseController.h"

// Analytics facade; events are named but recorded nowhere.
class AnalyticsController : public BaseController {
  public:
    void LogEvent(std::string_view /*eventName*/) {}
    void LogEvent(std::string_view /*eventName*/, std::string_view /*paramName*/,
                  float /*paramValue*/) {}
    void LogEvent(std::string_view /*eventName*/, std::string_view /*paramName*/,
                  std::string_view /*paramValue*/) {}
};

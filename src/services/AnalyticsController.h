#pragma once
#include "app/BaseController.h"

// Analytics facade; events are named but recorded nowhere.
class AnalyticsController : public BaseController {};

#pragma once
#include <string>

#include "engine/render/Image.h"
#include "report/LevelTable.h"
#include "report/PlayTimeSeries.h"

// The picture a designer looks at first: clear rate and median attempts per level (boss
// levels in red), coins earned and spent and the cannon's fire speed and power over play time.
class ReportChart {
  public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 1560;

    // `title` goes above the charts.
    static engine::Image Draw(const LevelTable& levels, const PlayTimeSeries& time,
                              const std::string& title);
};

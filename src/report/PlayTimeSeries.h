#pragma once
#include <vector>

#include "report/SessionRuns.h"

// How the economy and the cannon unfold over a session's clock: at evenly spaced moments, the
// mean over sessions of the coins earned and spent so far and of the fire speed and power the
// cannon had. A session's state at a moment is the one its latest run started with.
class PlayTimeSeries {
  public:
    struct Point {
        double time = 0.0;
        double earned = 0.0, spent = 0.0;  // coins, summed since the session started
        double fireSpeed = 0.0, firePower = 0.0;
    };

    // `steps` + 1 points from 0 to `seconds`.
    PlayTimeSeries(const std::vector<SessionRuns>& sessions, double seconds, int steps);
    const std::vector<Point>& points() const { return _points; }

  private:
    std::vector<Point> _points;
};

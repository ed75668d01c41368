#pragma once
#include <string>
#include <vector>

#include "report/SessionRuns.h"

// The runs of every session summed up per level, and both CSV files of the report.
// Medians and percentiles take the nearest rank, so every figure is one that was played.
class LevelTable {
  public:
    struct Row {
        int level = 0;
        bool boss = false;  // some run of it was a boss fight
        int attempts = 0;   // every run of the level, unfinished ones included
        int clears = 0, lost = 0, unfinished = 0;
        double clearRate = 0.0;              // clears / finished attempts; NaN when none finished
        double medianAttemptsToClear = 0.0;  // per session that cleared it; NaN when none did
        double medianClearSeconds = 0.0, p90ClearSeconds = 0.0;
        double medianCoinsPerAttempt = 0.0;  // picked up and rewarded
        double medianSpeedFirstClear = 0.0, medianPowerFirstClear = 0.0;
        int sessionsReached = 0;
    };

    explicit LevelTable(const std::vector<SessionRuns>& sessions);
    const std::vector<Row>& rows() const { return _rows; }

    static std::string RunsCsv(const std::vector<SessionRuns>& sessions);
    std::string LevelsCsv() const;

    // The nearest-rank percentile (0..1] of `values` (sorted here); NaN when empty.
    static double Percentile(std::vector<double>& values, double fraction);

  private:
    std::vector<Row> _rows;
};

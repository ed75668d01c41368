/*
 * Samples each session's state at evenly spaced moments, adds the samples up in the points and
 * divides by the number of sessions that had runs.
 */
#include "report/PlayTimeSeries.h"

PlayTimeSeries::PlayTimeSeries(const std::vector<SessionRuns>& sessions, double seconds,
                               int steps) {
    if (steps < 1) steps = 1;
    _points.resize(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) _points[static_cast<size_t>(i)].time = seconds * i / steps;
    int counted = 0;
    for (const SessionRuns& s : sessions) {
        if (s.runs.empty()) continue;
        ++counted;
        size_t next = 0;            // the first run not started yet
        double earnedBefore = 0.0;  // by the runs before the latest one
        for (Point& p : _points) {
            // `next` only moves forward, so runs must be sorted by start. With starts at 0, 40 and
            // 90, the moment 60 takes its state from the second run and counts only the first
            // one's coins as earned.
            while (next < s.runs.size() && s.runs[next].startedAt <= p.time) {
                if (next > 0)
                    earnedBefore += s.runs[next - 1].coinsPicked + s.runs[next - 1].coinsRewarded;
                ++next;
            }
            const AutoPlayReport::Run& at = s.runs[next > 0 ? next - 1 : 0];
            p.earned += earnedBefore;
            // coinsSpent is already a running total, so it is not summed over runs.
            p.spent += next > 0 ? at.coinsSpent : 0;
            p.fireSpeed += at.fireSpeed;
            p.firePower += static_cast<double>(at.firePower);
        }
    }
    if (counted == 0) return;
    for (Point& p : _points) {
        p.earned /= counted;
        p.spent /= counted;
        p.fireSpeed /= counted;
        p.firePower /= counted;
    }
}

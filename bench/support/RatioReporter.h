#pragma once
// For benchmarks that compare two cases side by side: the console report as usual, plus every
// run's real time kept by function name, so main() can print the ratio of the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Iteration)
                times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
            else if (r.aggregate_name == "median")  // all there is with aggregates only
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median real time of a benchmark's runs; 0 when it did not run.
    double Median(const std::string& name) const {
        auto it = times.find(name);
        if (it == times.end() || it->second.empty()) {
            auto m = medians.find(name);
            return m == medians.end() ? 0.0 : m->second;
        }
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, double> medians;
};

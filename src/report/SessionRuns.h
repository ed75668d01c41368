#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bot/AutoPlayReport.h"

// The runs of one bot session of the balance report, and the text they travel in: a worker
// prints one line per run, the parent reads them back.
struct SessionRuns {
    int session = 0;  // 1-based, in seed order
    uint64_t seed = 0;
    std::vector<AutoPlayReport::Run> runs;

    // One worker line for `run` (ends with a newline); the length, as snprintf.
    static int FormatLine(const AutoPlayReport::Run& run, char* buffer, size_t size);
    // Every run, one line each; false when the stream failed.
    static bool Print(const std::vector<AutoPlayReport::Run>& runs, std::FILE* out);
    // Reads every run line of a worker's output (other lines are skipped); false with `why` on
    // the first bad one.
    static bool Parse(const std::string& text, std::vector<AutoPlayReport::Run>& out,
                      std::string& why);
};

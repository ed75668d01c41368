#include "report/SessionRuns.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using Run = AutoPlayReport::Run;

namespace {

constexpr int kFields = 15;
constexpr char kTag[] = "run";

bool ToInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (errno || *end || n < -2147483647L || n > 2147483647L) return false;
    out = static_cast<int>(n);
    return true;
}

bool ToDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !*end && std::isfinite(out);
}

template <class E>
bool ToName(const std::string& text, const char* (*name)(E), E last, E& out) {
    for (int i = 0; i <= static_cast<int>(last); ++i)
        if (text == name(static_cast<E>(i))) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

bool ParseLine(const std::string& line, Run& run) {
    std::string f[kFields + 1];
    int n = 0;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        if (n > kFields) return false;
        f[n++] = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    if (n != kFields + 1 || f[0] != kTag) return false;
    double time = 0, power = 0;
    int second = 0;
    const bool ok =
        ToInt(f[1], run.number) && ToInt(f[2], run.level) &&
        ToName(f[3], &AutoPlayReport::ModeName, AutoPlayReport::Mode::Survival, run.mode) &&
        ToInt(f[4], run.cannon) &&
        ToName(f[5], &AutoPlayReport::OutcomeName, AutoPlayReport::Outcome::Unfinished,
               run.outcome) &&
        ToDouble(f[6], time) && ToInt(f[7], run.ballsBurst) && ToInt(f[8], run.coinsPicked) &&
        ToInt(f[9], run.coinsRewarded) && ToInt(f[10], run.fireSpeed) && ToDouble(f[11], power) &&
        ToInt(f[12], run.upgradesBought) && ToInt(f[13], run.coinsSpent) &&
        ToDouble(f[14], run.startedAt) && ToInt(f[15], second) && (second == 0 || second == 1);
    run.time = static_cast<float>(time);
    run.firePower = static_cast<float>(power);
    run.secondChance = second == 1;
    return ok && time >= 0 && run.startedAt >= 0;
}

}  // namespace

int SessionRuns::FormatLine(const Run& r, char* buffer, size_t size) {
    // %.9g keeps every bit of a float; the start time is a double.
    return std::snprintf(
        buffer, size, "%s\t%d\t%d\t%s\t%d\t%s\t%.9g\t%d\t%d\t%d\t%d\t%.9g\t%d\t%d\t%.17g\t%d\n",
        kTag, r.number, r.level, AutoPlayReport::ModeName(r.mode), r.cannon,
        AutoPlayReport::OutcomeName(r.outcome), static_cast<double>(r.time), r.ballsBurst,
        r.coinsPicked, r.coinsRewarded, r.fireSpeed, static_cast<double>(r.firePower),
        r.upgradesBought, r.coinsSpent, r.startedAt, r.secondChance ? 1 : 0);
}

bool SessionRuns::Parse(const std::string& text, std::vector<Run>& out, std::string& why) {
    out.clear();
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        ++number;
        if (end == std::string::npos) {
            why = "line " + std::to_string(number) + " is cut short";
            return false;
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Whatever else the program may print on its way is not a run.
        if (line.compare(0, sizeof kTag, std::string(kTag) + '\t') != 0) continue;
        Run run;
        if (!ParseLine(line, run)) {
            why = "line " + std::to_string(number) + " is not a run";
            return false;
        }
        out.push_back(run);
    }
    return true;
}

bool SessionRuns::Print(const std::vector<Run>& runs, std::FILE* out) {
    char line[256];
    for (const Run& run : runs) {
        const int n = FormatLine(run, line, sizeof line);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof line) return false;
        if (std::fputs(line, out) < 0) return false;
    }
    return std::fflush(out) == 0;
}

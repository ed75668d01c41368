#include "engine/util/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {
int64_t g_override = 0;
// A started clock: the time it was set to, and the source's reading at that moment.
bool g_started = false;
int64_t g_startTicks = 0;
double g_startSeconds = 0.0;
Clock::SecondsSource g_source = nullptr;
int64_t g_referenceOffset = 0;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

int64_t Clock::SystemLocalTicks() {
    const auto now = std::chrono::system_clock::now();
    const auto since =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    return kUnixEpochTicks + since.count() * 10 +
           static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

int64_t Clock::LocalNowTicks() {
    if (g_override != 0) return g_override;
    if (g_started) {
        const double elapsed = g_source() - g_startSeconds;
        // A source that went backwards (a world restarted) never moves the clock back.
        const double ticks =
            std::isfinite(elapsed) && elapsed > 0.0 ? elapsed * kTicksPerSecond : 0.0;
        return g_startTicks + static_cast<int64_t>(ticks);
    }
    return SystemLocalTicks();
}

void Clock::SetOverride(int64_t ticks) {
    g_override = ticks;
    if (ticks == 0) g_started = false;
}

void Clock::Advance(int64_t ticks) {
    if (g_override == 0) g_override = LocalNowTicks();
    g_override += ticks;
}

void Clock::StartAt(int64_t ticks, SecondsSource seconds) {
    g_override = 0;
    g_source = seconds ? seconds : SteadySeconds;
    g_startSeconds = g_source();
    g_startTicks = ticks;
    g_started = true;
    g_referenceOffset = ticks - SystemLocalTicks();
}

int64_t Clock::ReferenceTicks() { return SystemLocalTicks() + g_referenceOffset; }

void Clock::Shift(int64_t ticks) {
    if (g_started) g_startTicks += ticks;
}

bool Clock::overridden() { return g_override != 0 || g_started; }

}  // namespace engine

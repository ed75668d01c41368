#include "engine/util/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
int64_t g_override = 0;
}

int64_t Clock::LocalNowTicks() {
    if (g_override != 0) return g_override;
    const auto now = std::chrono::system_clock::now();
    const auto since = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    return kUnixEpochTicks + since.count() * 10 + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

void Clock::SetOverride(int64_t ticks) { g_override = ticks; }
void Clock::Advance(int64_t ticks) {
    if (g_override == 0) g_override = LocalNowTicks();
    g_override += ticks;
}
bool Clock::overridden() { return g_override != 0; }

}  // namespace engine

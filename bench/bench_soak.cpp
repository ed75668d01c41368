// Memory over a long headless run.
//
// Six simulated hours (1,296,000 frames) played by the bot from a fresh record in memory, as
// `kestrony --headless --autoplay --seconds 21600 --seed 1` runs them: undrawn, and again with
// every frame built as a window would draw it. Counters in MB from /proc/self/status: the
// resident size after the first simulated minute (booted, first run under way), after the
// first hour and at the end, and the peak (VmHWM, reset before each case where the kernel
// allows). The target is a flat line: the end within a few MB of the first hour, drawn or not.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "bot/AutoPlayer.h"
#include "engine/platform/Application.h"
#include "support/HeadlessGame.h"

namespace {

constexpr double kSeconds = 6 * 3600.0;
constexpr int kFramesPerMinute = 60 * 60;
constexpr int kFramesPerHour = 60 * kFramesPerMinute;

// A "Vm...:   1234 kB" line of /proc/self/status, in MB; 0 where there is none.
double StatusMegabytes(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0.0;
    char line[256];
    double mb = 0.0;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, keyLength) != 0 || line[keyLength] != ':') continue;
        long kb = 0;
        if (std::sscanf(line + keyLength + 1, "%ld", &kb) == 1)
            mb = static_cast<double>(kb) / 1024.0;
        break;
    }
    std::fclose(f);
    return mb;
}

// Writing 5 to clear_refs resets VmHWM to the current size (Linux 4.0 and later).
bool ResetPeak() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

void BM_SixHoursHeadlessWithBot(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    double start = 0.0, hour = 0.0, end = 0.0, peak = 0.0, seconds = 0.0;
    bool peakReset = false;
    int runs = 0;
    for (auto _ : state) {
        {
            HeadlessGame::Options gameOptions;
            gameOptions.drawn = drawn;
            gameOptions.seconds = kSeconds;
            gameOptions.settleFrames = 0;
            HeadlessGame game(gameOptions);
            if (!game.opened()) {
                state.SkipWithError("cannot open the headless application");
                break;
            }
            engine::Application& app = game.app();
            AutoPlayer::Options botOptions;
            botOptions.out = nullptr;
            AutoPlayer bot(botOptions);
            int64_t frame = 0;
            peakReset = ResetPeak();
            app.SetFrameCallback([&] {
                bot.Tick();
                ++frame;
                if (frame == kFramesPerMinute) start = StatusMegabytes("VmRSS");
                if (frame == kFramesPerHour) hour = StatusMegabytes("VmRSS");
            });
            app.Run();
            end = StatusMegabytes("VmRSS");
            peak = StatusMegabytes("VmHWM");
            seconds = static_cast<double>(frame) / 60.0;
            runs = bot.runsStarted();
            app.SetFrameCallback(nullptr);
        }
    }
    state.counters["rss_start_MB"] = start;
    state.counters["rss_1h_MB"] = hour;
    state.counters["rss_end_MB"] = end;
    state.counters["peak_MB"] = peak;
    state.counters["peak_is_this_case"] = peakReset ? 1 : 0;
    state.counters["growth_after_1h_MB"] = end - hour;
    state.counters["simulated_s"] = seconds;
    state.counters["runs"] = runs;
}
BENCHMARK(BM_SixHoursHeadlessWithBot)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

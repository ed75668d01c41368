// Start-up to the first frame with content: `kestrony --frames 3` (window, renderer, font,
// content, the loading frame, the play stage's first frame, then the first frame that shows the
// menu, presented, then exit) against a bare SDL program that opens the same window, makes one
// texture of the window's size from pixels it computes, draws it and presents that one frame
// (this program run with --bare). The game's first two frames (the loader's, and the play
// stage's first, before its menu opens) are held back, not shown; the third is the first a
// window shows, with the field and the menu. Each run
// is a fresh process, timed from spawn to exit. BM_FirstContentFrame_SideBySide spawns the two in
// turns and reports their ratio (`ratio`); unless told otherwise each benchmark runs five times
// in shuffled turns. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1400x24" ./bench_startup
// The kestrony executable is looked for next to this one (or set KESTRONY_BIN).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/InterleavedRuns.h"

extern char** environ;

namespace {

std::string g_self;

int Bare() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return 1;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) return 1;
    // A sky of the menu's kind: a gradient with a sun, computed, as the game computes its art.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 4, dy = y - h / 3;
            const bool sun = dx * dx + dy * dy < w * w / 25;
            const auto g = static_cast<uint32_t>(120 + 100 * y / h);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                sun ? 0xFF80F0FFu : (0xFF000000u | (230u << 16) | (g << 8) | 250u);
        }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    SDL_SetRenderDrawColor(renderer, 25, 25, 30, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

std::string Dir(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Runs the command to its end; false when it could not start or failed.
bool RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The first frame shown, the one the menu opens in: after the loader's frame and the play
// stage's first frame, which the window does not show.
constexpr int kFirstMenuFrame = 3;

std::vector<std::string> BareArgs() { return {g_self, "--bare"}; }
std::vector<std::string> EngineArgs() {
    const char* bin = std::getenv("KESTRONY_BIN");
    return {bin ? bin : Dir(g_self) + "/kestrony", "--frames", std::to_string(kFirstMenuFrame)};
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
    if (!RunOnce(args)) {  // also warms the file cache
        state.SkipWithError(("cannot run " + args[0]).c_str());
        return;
    }
    for (auto _ : state)
        if (!RunOnce(args)) {
            state.SkipWithError("run failed");
            break;
        }
}

void BM_FirstContentFrame_Bare(benchmark::State& state) { Measure(state, BareArgs()); }
BENCHMARK(BM_FirstContentFrame_Bare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_FirstContentFrame_Engine(benchmark::State& state) { Measure(state, EngineArgs()); }
BENCHMARK(BM_FirstContentFrame_Engine)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// The two spawned in turns, so that they share the machine's state: each one's time to its
// first frame with content and their ratio.
void BM_FirstContentFrame_SideBySide(benchmark::State& state) {
    const std::vector<std::string> bare = BareArgs(), engine = EngineArgs();
    if (!RunOnce(bare) || !RunOnce(engine)) {
        state.SkipWithError("cannot run both programs");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration bareTime{}, engineTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool bareRan = RunOnce(bare);
        const auto t1 = Clock::now();
        const bool engineRan = RunOnce(engine);
        const auto t2 = Clock::now();
        if (!bareRan || !engineRan) {
            state.SkipWithError("run failed");
            return;
        }
        bareTime += t1 - t0;
        engineTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double bareMs = std::chrono::duration<double, std::milli>(bareTime).count() / n;
    const double engineMs = std::chrono::duration<double, std::milli>(engineTime).count() / n;
    state.counters["engine_ms"] = engineMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["ratio"] = engineMs / bareMs;
}
BENCHMARK(BM_FirstContentFrame_SideBySide)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return Bare();
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    g_self = n > 0 ? std::string(buf, static_cast<size_t>(n)) : argv[0];
    // Unless told otherwise: five repetitions of each, run in shuffled turns.
    InitializeInterleaved(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

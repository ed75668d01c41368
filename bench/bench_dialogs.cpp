// The dialogs' costs: a frame with a dialog open (its countdown text changing) laid out and
// drawn, a frame while the level-clear confetti falls, and a whole open-and-close cycle.
// Allocation counts of the per-frame cases should stay at zero once warmed up.
#include <benchmark/benchmark.h>

#include "content/art/ArtCatalog.h"
#include "content/ui/DialogLayouts.h"
#include "data/Preference.h"
#include "dialogs/DialogGameOver.h"
#include "dialogs/DialogLevelClear.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogSecondChance.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/ui/UISystem.h"
#include "support/AllocCounter.h"
#include "support/ReportAllocations.h"

namespace {

// The dialog layer alone, with its real templates.
struct Layer {
    engine::MemoryKeyValueStore store;
    engine::World world;
    DialogManager* dialogs = nullptr;
    engine::DrawList list;

    Layer() {
        engine::KeyValueStore::SetCurrent(&store);
        Preference::ResetForTests();
        content::RegisterArt();
        content::RegisterDialogTemplates();
        dialogs = content::BuildDialogLayer(nullptr);
        world.RunFrames(1);
    }
    ~Layer() {
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    void Frame() {
        world.Frame(1.f / 60.f);
        list.Begin({1.f, 0.f, 0.f, -1.f, 0.f, 1280.f}, {0, 0, 720, 1280});
        world.System<engine::ui::UISystem>().DrawOverlay(list);
        list.Finish();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

void BM_SecondChanceCountdownFrame(benchmark::State& state) {
    Layer s;
    DialogSecondChance* dialog = s.dialogs->DialogSecondChance();
    dialog->Show();
    s.Frames(30);
    AllocCounter::Scope scope;
    int frames = 0;
    for (auto _ : state) {
        // Reopened before it runs out (every 4 s of frames): the number keeps changing.
        if (++frames == 240) {
            frames = 0;
            dialog->Show();
        }
        s.Frame();
        benchmark::DoNotOptimize(s.list.batches().data());
    }
    ReportAllocations(state, scope);
    state.counters["triangles"] = static_cast<double>(s.list.triangleCount());
}
BENCHMARK(BM_SecondChanceCountdownFrame);

void BM_LevelClearConfettiFrame(benchmark::State& state) {
    Layer s;
    DialogLevelClear* dialog = s.dialogs->DialogLevelClear();
    int frames = 0;
    int64_t shows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every 60 frames a new opening: the confetti of the last one is still falling.
        if (frames++ % 60 == 0) {
            dialog->Show();
            ++shows;
        }
        state.ResumeTiming();
        s.Frame();
        benchmark::DoNotOptimize(s.list.batches().data());
    }
    state.counters["confetti/frame"] = static_cast<double>(DialogLevelClear::kConfettiCount);
    state.counters["shows"] = static_cast<double>(shows);
}
BENCHMARK(BM_LevelClearConfettiFrame);

void BM_GameOverOpenAndCloseCycle(benchmark::State& state) {
    Layer s;
    DialogGameOver* dialog = s.dialogs->DialogGameOver();
    dialog->Show();
    s.Frames(40);
    dialog->Hide();
    s.Frames(20);
    AllocCounter::Scope scope;
    for (auto _ : state) {
        dialog->Show();
        s.Frames(22);  // 0.35 s opening
        dialog->Hide();
        s.Frames(16);  // 0.25 s closing
    }
    ReportAllocations(state, scope);
}
BENCHMARK(BM_GameOverOpenAndCloseCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

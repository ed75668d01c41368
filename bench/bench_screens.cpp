// The play screens' per-frame costs: a frame of the menu or of the HUD laid out and drawn, with
// the counters the gameplay changes every frame (coins, progress, survival score). Allocation
// counts should stay at zero once warmed up.
#include <benchmark/benchmark.h>

#include "content/art/ArtCatalog.h"
#include "content/ui/PlayScreens.h"
#include "data/Preference.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/ui/UISystem.h"
#include "screens/MenuUI.h"
#include "screens/PlayUI.h"
#include "support/AllocCounter.h"
#include "support/ReportAllocations.h"

namespace {

struct Screens {
    engine::MemoryKeyValueStore store;
    engine::World world;
    content::PlayScreens screens;
    engine::DrawList list;

    explicit Screens(bool hud) {
        engine::KeyValueStore::SetCurrent(&store);
        Preference::ResetForTests();
        content::RegisterArt();
        screens = content::BuildPlayScreens();
        world.RunFrames(1);
        if (hud) {
            screens.MenuUI->gameObject()->SetActive(false);
            screens.PlayUI->Open();
            screens.PlayUI->SetLevel(3);
            screens.PlayUI->SetMaxBall(40);
        } else {
            screens.PlayUI->gameObject()->SetActive(false);
            screens.MenuUI->Open();
        }
        for (int i = 0; i < 40; ++i) Frame();
    }
    ~Screens() {
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    // One frame: behaviours (the per-frame texts), layout, and the overlay drawn into a list.
    void Frame() {
        world.Frame(1.f / 60.f);
        list.Begin({1.f, 0.f, 0.f, -1.f, 0.f, 1280.f}, {0, 0, 720, 1280});
        world.System<engine::ui::UISystem>().DrawOverlay(list);
        list.Finish();
    }
};

void BM_MenuFrame(benchmark::State& state) {
    Screens s(false);
    DataGame& data = Preference::Instance().DataGame;
    AllocCounter::Scope scope;
    for (auto _ : state) {
        data.Coin += 3;  // coins flying in: the counter changes every frame
        s.Frame();
        benchmark::DoNotOptimize(s.list.batches().data());
    }
    ReportAllocations(state, scope);
    state.counters["triangles"] = static_cast<double>(s.list.triangleCount());
    state.counters["batches"] = static_cast<double>(s.list.batches().size());
}
BENCHMARK(BM_MenuFrame);

void BM_HudFrameWithProgress(benchmark::State& state) {
    Screens s(true);
    DataGame& data = Preference::Instance().DataGame;
    int ball = 0;
    AllocCounter::Scope scope;
    for (auto _ : state) {
        data.Coin += 1;
        s.screens.PlayUI->UpdateProgress(ball++ % 40);
        s.Frame();
        benchmark::DoNotOptimize(s.list.batches().data());
    }
    ReportAllocations(state, scope);
    state.counters["triangles"] = static_cast<double>(s.list.triangleCount());
}
BENCHMARK(BM_HudFrameWithProgress);

void BM_HudSurvivalScore(benchmark::State& state) {
    Screens s(true);
    AllocCounter::Scope scope;
    for (auto _ : state) {
        s.screens.PlayUI->AddScore(37);  // a ball's damage and burst points, several per frame
        s.screens.PlayUI->AddScore(5);
        s.Frame();
        benchmark::DoNotOptimize(s.list.batches().data());
    }
    ReportAllocations(state, scope);
}
BENCHMARK(BM_HudSurvivalScore);

}  // namespace

BENCHMARK_MAIN();

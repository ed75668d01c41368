// Generated-art costs: the whole picture set as the game loads it, single families, and
// the canvas primitives they are made of.
#include <benchmark/benchmark.h>

#include <string>

#include "content/art/ArtCatalog.h"
#include "engine/core/Resources.h"
#include "engine/render/Canvas2D.h"

namespace {

// Every picture through the registry (assembled previews reuse their loaded parts).
void BM_LoadAllArt(benchmark::State& state) {
    content::RegisterArt();
    size_t pixels = 0;
    for (auto _ : state) {
        engine::Resources::UnloadAll();
        for (const content::ArtEntry& e : content::ArtEntries())
            pixels += engine::Resources::Load<engine::Image>(e.path)->pixels.size();
    }
    benchmark::DoNotOptimize(pixels);
    engine::Resources::UnloadAll();
    state.counters["pictures"] = static_cast<double>(content::ArtEntries().size());
}
BENCHMARK(BM_LoadAllArt)->Unit(benchmark::kMillisecond);

// One folder's pictures drawn directly (no registry).
void BM_DrawFolder(benchmark::State& state, const char* folder) {
    std::vector<const content::ArtEntry*> entries;
    for (const content::ArtEntry& e : content::ArtEntries())
        if (e.aliasOf.empty() && e.path.rfind(folder, 0) == 0) entries.push_back(&e);
    for (auto _ : state)
        for (const content::ArtEntry* e : entries)
            benchmark::DoNotOptimize(e->make().pixels.data());
    state.counters["pictures"] = static_cast<double>(entries.size());
}
BENCHMARK_CAPTURE(BM_DrawFolder, backgrounds, "Images/Gameplay/Background/")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFolder, cannons, "Images/Gameplay/Cannon/")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFolder, balls, "Images/Gameplay/Ball/")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFolder, bullets, "Images/Gameplay/Bullet/")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFolder, bosses, "Images/Gameplay/Boss/")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFolder, effects, "Images/Effect/")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFolder, ui, "Images/UI/")->Unit(benchmark::kMillisecond);

// Primitives on a 360 x 640 opaque picture.
void BM_CanvasFillFullGradient(benchmark::State& state) {
    engine::Image img(360, 640, 0xFF808080u);
    engine::Canvas2D c(img);
    const engine::Paint2D sky = engine::Paint2D::Vertical(0, engine::Color(0.3f, 0.7f, 1, 1), 640,
                                                          engine::Color(0.9f, 1, 1, 1));
    for (auto _ : state) c.FillRect(0, 0, 360, 640, sky);
    state.SetItemsProcessed(state.iterations() * 360 * 640);
}
BENCHMARK(BM_CanvasFillFullGradient)->Unit(benchmark::kMicrosecond);

void BM_CanvasFillCircle(benchmark::State& state) {
    engine::Image img(256, 256);
    engine::Canvas2D c(img);
    for (auto _ : state) c.FillCircle({128, 128}, 100, engine::Color(0.2f, 0.8f, 0.3f, 0.8f));
}
BENCHMARK(BM_CanvasFillCircle)->Unit(benchmark::kMicrosecond);

void BM_CanvasStrokeCircle(benchmark::State& state) {
    engine::Image img(256, 256);
    engine::Canvas2D c(img);
    engine::Path2D circle;
    circle.Circle({128, 128}, 100);
    for (auto _ : state) c.Stroke(circle, 6, engine::Color(0.1f, 0.1f, 0.3f, 1));
}
BENCHMARK(BM_CanvasStrokeCircle)->Unit(benchmark::kMicrosecond);

void BM_CanvasSoftShadow(benchmark::State& state) {
    engine::Image img(256, 256);
    engine::Canvas2D c(img);
    engine::Path2D box;
    box.RoundRect(40, 60, 176, 96, 28);
    const float softness = static_cast<float>(state.range(0));
    for (auto _ : state) c.FillSoft(box, engine::Color(0, 0, 0, 0.3f), softness, {0, 4});
}
BENCHMARK(BM_CanvasSoftShadow)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

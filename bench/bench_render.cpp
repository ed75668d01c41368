// Drawing cost: 1,000 rotated, tinted sprites and 50 text labels at 720×1280 through SDL's
// OpenGL renderer, against a bare SDL program that draws the same 1,050 quads in one
// SDL_RenderGeometry call. Needs a display: xvfb-run -a -s "-screen 0 1280x1400x24" ./bench_render
// Prints "engine / bare" (median real time) at the end. BM_BuildFrame is the CPU side alone.
// Sprites are 16 to 48 pixels on screen, labels "Ball NNN" (steady: baked after 30 frames).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/NullBackend.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureAtlas.h"
#include "support/AllocCounter.h"
#include "support/InterleavedRuns.h"
#include "support/RatioReporter.h"

using namespace engine;

namespace {

constexpr int kSprites = 1000;
constexpr int kLabels = 50;
constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr float kPixelsPerUnit = kHeight / 10.f;  // orthographic half-height 5

// SDL's own heap use, counted beside operator new.
std::atomic<uint64_t> g_sdlAllocs{0};
void* CountedMalloc(size_t n) {
    g_sdlAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void* CountedCalloc(size_t n, size_t s) {
    g_sdlAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(n, s);
}
void* CountedRealloc(void* p, size_t n) {
    g_sdlAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(p, n);
}
void CountedFree(void* p) { std::free(p); }

// The scene both programs draw, from a fixed seed.
struct Placement {
    Vec2 position;
    float scale;
    float rotation;
    float spin;  // degrees per second
    Color color;
    int picture;
};

uint32_t g_seed = 12345;
float Rand01() {
    g_seed = g_seed * 1664525u + 1013904223u;
    return static_cast<float>(g_seed >> 8) / 16777216.f;
}

Image Picture(int size, int kind) {
    Image img(size, size, 0u);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float d = kind == 0 ? r - std::sqrt(dx * dx + dy * dy)
                                      : r - std::max(std::fabs(dx), std::fabs(dy));
            if (d > 0.f)
                img.At(x, y) =
                    0x00FFFFFFu | (static_cast<uint32_t>(std::min(1.f, d) * 255.f) << 24);
        }
    return img;
}

struct Scene {
    std::vector<const Sprite*> pictures;
    std::vector<Placement> sprites;
    std::vector<Vec2> labelPositions;
    std::vector<std::string> labelTexts;

    static Scene& Get() {
        static Scene s = [] {
            Scene sc;
            sc.pictures = {Sprites::FromImage(Picture(64, 0)), Sprites::FromImage(Picture(96, 1)),
                           Sprites::FromImage(Picture(128, 0)), Sprites::FromImage(Picture(48, 1))};
            for (int i = 0; i < kSprites; ++i) {
                Placement p;
                p.position = {(Rand01() - 0.5f) * 5.4f, (Rand01() - 0.5f) * 9.6f};
                p.picture = static_cast<int>(Rand01() * 4.f) % 4;
                // 16 to 48 pixels on screen.
                const float pixels = 16.f + Rand01() * 32.f;
                p.scale =
                    pixels /
                    static_cast<float>(sc.pictures[static_cast<size_t>(p.picture)]->pixelWidth()) *
                    100.f / kPixelsPerUnit;
                p.rotation = Rand01() * 360.f;
                p.spin = (Rand01() - 0.5f) * 180.f;
                p.color = Color(0.3f + 0.7f * Rand01(), 0.3f + 0.7f * Rand01(),
                                0.3f + 0.7f * Rand01(), 0.6f + 0.4f * Rand01());
                sc.sprites.push_back(p);
            }
            for (int i = 0; i < kLabels; ++i) {
                sc.labelPositions.push_back({(Rand01() - 0.5f) * 4.5f, (Rand01() - 0.5f) * 9.f});
                sc.labelTexts.push_back("Ball " + std::to_string(100 + i * 37));
            }
            return sc;
        }();
        return s;
    }
};

// The engine side: scene objects drawn by the render system.
struct EngineScene {
    std::unique_ptr<World> world;
    std::vector<Transform*> sprites;
    std::vector<TextMesh*> labels;

    void Build() {
        Scene& sc = Scene::Get();
        world = std::make_unique<World>();
        World::BuildScope scope(*world);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        for (const Placement& p : sc.sprites) {
            GameObject* go = GameObject::Create("Sprite");
            go->transform().SetLocalPosition(p.position);
            go->transform().SetLocalScale(p.scale);
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = sc.pictures[static_cast<size_t>(p.picture)];
            sr->color = p.color;
            sprites.push_back(&go->transform());
        }
        for (int i = 0; i < kLabels; ++i) {
            GameObject* go = GameObject::Create("Label");
            go->transform().SetLocalPosition(sc.labelPositions[static_cast<size_t>(i)]);
            auto* tm = go->AddComponent<TextMesh>();
            tm->text = sc.labelTexts[static_cast<size_t>(i)];
            tm->fontSize = 30;
            tm->characterSize = 0.1f;
            tm->anchor = TextAnchor::MiddleCenter;
            tm->sortingOrder = 1;
            labels.push_back(tm);
        }
    }
    void Animate(float t) {
        const Scene& sc = Scene::Get();
        for (size_t i = 0; i < sprites.size(); ++i)
            sprites[i]->SetLocalRotation(sc.sprites[i].rotation + sc.sprites[i].spin * t);
    }
};

// The bare side: the same quads, one SDL_RenderGeometry call, nothing else.
struct BareScene {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* atlas = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Rect> labelBoxes;  // pixels, from the engine's own layout of the labels

    bool Open() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_ALLOW_HIGHDPI);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer) return false;
        const TextureId pageId = TextureAtlas::Shared().page(0);
        const SizeInt size = Textures::Size(pageId);
        const Image& page = Textures::Pixels(pageId);  // the rows stored so far
        atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  size.width, size.height);
        const SDL_Rect stored{0, 0, page.width, page.height};
        SDL_UpdateTexture(atlas, &stored, page.pixels.data(), page.width * 4);
        SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(atlas, SDL_ScaleModeLinear);
        vertices.resize((kSprites + kLabels) * 4);
        for (int q = 0; q < kSprites + kLabels; ++q)
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(q * 4 + k);
        return true;
    }
    void Close() {
        if (atlas) SDL_DestroyTexture(atlas);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        *this = BareScene();
    }
    void Frame(float t) {
        const Scene& sc = Scene::Get();
        SDL_Vertex* v = vertices.data();
        for (const Placement& p : sc.sprites) {
            const Sprite& s = *sc.pictures[static_cast<size_t>(p.picture)];
            const float half = s.pixelWidth() * p.scale / 100.f * kPixelsPerUnit * 0.5f;
            const float a = (p.rotation + p.spin * t) * 0.017453292f;
            const float c = std::cos(a) * half, sn = std::sin(a) * half;
            const float cx = kWidth * 0.5f + p.position.x * kPixelsPerUnit,
                        cy = kHeight * 0.5f - p.position.y * kPixelsPerUnit;
            const SDL_Color col{
                static_cast<Uint8>(p.color.r * 255), static_cast<Uint8>(p.color.g * 255),
                static_cast<Uint8>(p.color.b * 255), static_cast<Uint8>(p.color.a * 255)};
            const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            const float uv[4][2] = {{s.uvMin.x, s.uvMax.y},
                                    {s.uvMax.x, s.uvMax.y},
                                    {s.uvMax.x, s.uvMin.y},
                                    {s.uvMin.x, s.uvMin.y}};
            for (int k = 0; k < 4; ++k) {
                const float x = corner[k][0], y = corner[k][1];
                *v++ = {{cx + x * c - y * sn, cy - (x * sn + y * c)}, col, {uv[k][0], uv[k][1]}};
            }
        }
        const Sprite& white = Sprites::White();
        for (const Rect& r : labelBoxes) {
            const SDL_Color col{255, 255, 255, 255};
            *v++ = {{r.x, r.yMax()}, col, {white.uvMin.x, white.uvMax.y}};
            *v++ = {{r.xMax(), r.yMax()}, col, {white.uvMax.x, white.uvMax.y}};
            *v++ = {{r.xMax(), r.y}, col, {white.uvMax.x, white.uvMin.y}};
            *v++ = {{r.x, r.y}, col, {white.uvMin.x, white.uvMin.y}};
        }
        SDL_SetRenderDrawColor(renderer, 25, 25, 30, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, atlas, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        SDL_RenderPresent(renderer);
    }
};

// The labels' boxes in window pixels, from the engine's layout, for the bare program to draw
// as plain quads.
const std::vector<Rect>& LabelBoxes() {
    static const std::vector<Rect> boxes = [] {
        EngineScene scene;
        scene.Build();
        RenderSystem& rs = scene.world->System<RenderSystem>();
        rs.SetWindowSize({kWidth, kHeight});
        const Affine2D view = Camera::WorldToWindow({0.f, 0.f}, 5.f, rs.viewport());
        std::vector<Rect> out;
        for (TextMesh* tm : scene.labels) {
            const Rect b = tm->localBounds();
            const Vec2 p = tm->transform().position();
            const Vec2 lo = view.Apply(p + b.min()), hi = view.Apply(p + b.max());
            out.push_back(Rect::MinMax({lo.x, hi.y}, {hi.x, lo.y}));
        }
        return out;
    }();
    return boxes;
}

void BM_EngineFrame(benchmark::State& state) {
    auto backend = SdlBackend::Create({kWidth, kHeight, "engine", "opengl", false});
    if (!backend) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    EngineScene scene;
    scene.Build();
    RenderSystem& rs = scene.world->System<RenderSystem>();
    rs.SetTarget(backend.get());
    float t = 0.f;
    // Warm up: uploads, buffers grown, steady labels baked.
    for (int i = 0; i < 2 * TextLayout::kBakeAfterFrames; ++i, t += 1.f / 60.f) {
        scene.Animate(t);
        scene.world->Frame(1.f / 60.f);
    }
    const uint64_t glyphs = Font::RasterizedGlyphCount();
    const uint64_t uploads = backend->drawer().uploads();
    const uint64_t sdlAllocs = g_sdlAllocs.load();
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        scene.Animate(t);
        scene.world->Frame(1.f / 60.f);
        t += 1.f / 60.f;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocs.Allocations()) / n;
    state.counters["sdl_allocs/frame"] = static_cast<double>(g_sdlAllocs.load() - sdlAllocs) / n;
    state.counters["glyphs_rasterised"] =
        static_cast<double>(Font::RasterizedGlyphCount() - glyphs);
    state.counters["uploads"] = static_cast<double>(backend->drawer().uploads() - uploads);
    state.counters["batches"] = rs.frame().batchCount();
    state.counters["draw_calls"] = backend->drawer().drawCallsLastFrame();
    state.counters["triangles"] = rs.frame().triangleCount();
    state.SetLabel(backend->rendererName());
    scene.world.reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same with every label's number changing every frame: laid out again each frame and
// drawn glyph by glyph (counters, hit points). Not the target, the worst case for text.
void BM_EngineFrameChangingLabels(benchmark::State& state) {
    auto backend = SdlBackend::Create({kWidth, kHeight, "engine", "opengl", false});
    if (!backend) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    EngineScene scene;
    scene.Build();
    scene.world->System<RenderSystem>().SetTarget(backend.get());
    std::vector<std::string> numbers;
    for (int i = 0; i < 1000; ++i) numbers.push_back("Ball " + std::to_string(i));
    int frame = 0;
    auto step = [&] {
        for (size_t i = 0; i < scene.labels.size(); ++i)
            scene.labels[i]->text =
                numbers[static_cast<size_t>(frame * 7 + static_cast<int>(i)) % numbers.size()];
        scene.Animate(static_cast<float>(frame) / 60.f);
        scene.world->Frame(1.f / 60.f);
        ++frame;
    };
    for (int i = 0; i < 60; ++i) step();
    const uint64_t glyphs = Font::RasterizedGlyphCount();
    AllocCounter::Scope allocs;
    for (auto _ : state) step();
    state.counters["allocs/frame"] =
        static_cast<double>(allocs.Allocations()) / static_cast<double>(state.iterations());
    state.counters["glyphs_rasterised"] =
        static_cast<double>(Font::RasterizedGlyphCount() - glyphs);
    state.counters["triangles"] = scene.world->System<RenderSystem>().frame().triangleCount();
    scene.world.reset();
}
BENCHMARK(BM_EngineFrameChangingLabels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_BareFrame(benchmark::State& state) {
    BareScene bare;
    if (!bare.Open()) {
        state.SkipWithError("no window (run under xvfb-run)");
        bare.Close();
        return;
    }
    bare.labelBoxes = LabelBoxes();
    float t = 0.f;
    for (int i = 0; i < 10; ++i, t += 1.f / 60.f) bare.Frame(t);
    for (auto _ : state) {
        bare.Frame(t);
        t += 1.f / 60.f;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(bare.renderer, &info);
    state.SetLabel(info.name);
    bare.Close();
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The CPU side alone: collecting, sorting and batching the same scene (no GPU, no present).
void BM_BuildFrame(benchmark::State& state) {
    NullBackend null({kWidth, kHeight});
    null.SetRecordTexts(false);
    EngineScene scene;
    scene.Build();
    RenderSystem& rs = scene.world->System<RenderSystem>();
    rs.SetTarget(&null);
    float t = 0.f;
    for (int i = 0; i < 2 * TextLayout::kBakeAfterFrames; ++i, t += 1.f / 60.f) {
        scene.Animate(t);
        scene.world->Frame(1.f / 60.f);
    }
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        scene.Animate(t);
        scene.world->Frame(1.f / 60.f);
        t += 1.f / 60.f;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocs.Allocations()) / static_cast<double>(state.iterations());
    state.counters["batches"] = null.lastBatchCount();
    scene.world.reset();
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, CountedFree);
    // Unless told otherwise: five repetitions of each, run in shuffled turns so that a machine
    // whose speed drifts weighs on both sides alike.
    InitializeInterleaved(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.Median("BM_EngineFrame");
    const double bare = reporter.Median("BM_BareFrame");
    if (engine > 0.0 && bare > 0.0)
        std::printf(
            "engine / bare = %.3f (%.3f ms vs %.3f ms a frame, medians of %zu and %zu runs)\n",
            engine / bare, engine, bare, reporter.times["BM_EngineFrame"].size(),
            reporter.times["BM_BareFrame"].size());
    benchmark::Shutdown();
    return 0;
}

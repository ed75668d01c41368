// UI costs per frame: laying out and drawing a menu-sized tree, raycasts, a tap, and texts
// that change every frame (the coin counter). Allocation counts should stay at zero.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "support/AllocCounter.h"
#include "support/ReportAllocations.h"

namespace {

using namespace engine;
namespace ui = engine::ui;

// Three panels of 30 labelled buttons under canvas groups, and a ten-page list of five
// pictures a page: about 250 UI objects, 230 of them drawn.
struct Menu {
    World world;
    ui::Canvas* canvas = ui::Canvas::Create("Canvas");
    ui::Text* counter = nullptr;
    Vec2 buttonAt;
    int clicks = 0;

    Menu() {
        ui::RectTransform* root = canvas->rectTransform();
        for (int p = 0; p < 3; ++p) {
            ui::RectTransform* panel = ui::RectTransform::Create("panel", root);
            panel->Stretch();
            panel->gameObject()->AddComponent<ui::CanvasGroup>()->SetAlpha(0.9f);
            for (int i = 0; i < 30; ++i) {
                ui::RectTransform* b = ui::RectTransform::Create("button", panel);
                b->SetSizeDelta({100.f, 60.f});
                b->SetAnchoredPosition({-300.f + 110.f * static_cast<float>(i % 6),
                                        -500.f + 200.f * static_cast<float>(i / 6)});
                b->gameObject()->AddComponent<ui::Image>();
                b->gameObject()->AddComponent<ui::Button>()->onClick.AddListener(
                    [this] { ++clicks; });
                ui::RectTransform* label = ui::RectTransform::Create("label", b);
                label->Stretch();
                ui::Text* t = label->gameObject()->AddComponent<ui::Text>();
                t->SetText("1,234");
                t->SetFontSize(24.f);
                t->SetAlignment(TextAnchor::MiddleCenter);
                t->SetRaycastTarget(false);
                counter = t;
            }
        }
        ui::RectTransform* list = ui::RectTransform::Create("list", root);
        list->SetSizeDelta({600.f, 400.f});
        list->gameObject()->AddComponent<ui::Image>();
        list->gameObject()->AddComponent<ui::RectMask2D>();
        auto* snap = list->gameObject()->AddComponent<ui::ScrollSnap>();
        ui::RectTransform* content = ui::RectTransform::Create("content", list);
        snap->SetContent(content);
        for (int p = 0; p < 10; ++p) {
            ui::RectTransform* page = ui::RectTransform::Create("page", content);
            for (int i = 0; i < 5; ++i) {
                ui::RectTransform* pic = ui::RectTransform::Create("pic", page);
                pic->SetSizeDelta({80.f, 80.f});
                pic->gameObject()->AddComponent<ui::Image>();
            }
        }
        world.RunFrames(2);
        // The last button made (top panel): where a tap lands.
        buttonAt = counter->rectTransform()->parentRect()->transform().position();
    }
};

void BM_UILayoutAndDraw(benchmark::State& state) {
    Menu menu;
    ui::UISystem& uiSystem = menu.world.System<ui::UISystem>();
    DrawList list;
    const Affine2D view{1.f, 0.f, 0.f, -1.f, 0.f, 1280.f};
    for (int warm = 0; warm < 3; ++warm) {
        list.Begin(view, {0, 0, 720, 1280});
        uiSystem.DrawOverlay(list);
        list.Finish();
    }
    AllocCounter::Scope scope;
    for (auto _ : state) {
        list.Begin(view, {0, 0, 720, 1280});
        uiSystem.DrawOverlay(list);
        list.Finish();
        benchmark::DoNotOptimize(list.batches().data());
    }
    ReportAllocations(state, scope);
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
    state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_UILayoutAndDraw);

void BM_UIRaycast(benchmark::State& state) {
    Menu menu;
    ui::EventSystem* events = ui::EventSystem::Current();
    float x = 0.f;
    AllocCounter::Scope scope;
    for (auto _ : state) {
        x = x > 719.f ? 0.f : x + 7.f;
        benchmark::DoNotOptimize(events->Raycast({x, 640.f}));
    }
    ReportAllocations(state, scope);
}
BENCHMARK(BM_UIRaycast);

void BM_UITapButton(benchmark::State& state) {
    Menu menu;
    ui::EventSystem* events = ui::EventSystem::Current();
    events->PointerDown(0, menu.buttonAt);
    events->PointerUp(0, menu.buttonAt);
    AllocCounter::Scope scope;
    for (auto _ : state) {
        events->PointerDown(0, menu.buttonAt);
        events->PointerUp(0, menu.buttonAt);
    }
    ReportAllocations(state, scope);
    if (menu.clicks < static_cast<int>(state.iterations()))
        state.SkipWithError("taps did not click");
}
BENCHMARK(BM_UITapButton);

// The coin counter: a new number every frame, laid out again and drawn.
void BM_UITextChangingEveryFrame(benchmark::State& state) {
    if (!Font::Default()) {
        state.SkipWithError("no font");
        return;
    }
    Menu menu;
    ui::UISystem& uiSystem = menu.world.System<ui::UISystem>();
    DrawList list;
    const Affine2D view{1.f, 0.f, 0.f, -1.f, 0.f, 1280.f};
    char buf[32];
    int coins = 10000;
    auto frame = [&] {
        std::snprintf(buf, sizeof buf, "%d,%03d", coins / 1000, coins % 1000);
        ++coins;
        menu.counter->SetText(buf);
        list.Begin(view, {0, 0, 720, 1280});
        uiSystem.DrawOverlay(list);
        list.Finish();
    };
    for (int warm = 0; warm < 20; ++warm) frame();
    AllocCounter::Scope scope;
    for (auto _ : state) frame();
    ReportAllocations(state, scope);
}
BENCHMARK(BM_UITextChangingEveryFrame);

}  // namespace

BENCHMARK_MAIN();

#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;
// engine::Image is the CPU picture; here Image means the UI widget.
using engine::ui::Image;

// A world with one root canvas (720 × 1280 canvas units, origin bottom-left) and its event system.
class UIFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        canvas = Canvas::Create("Canvas");
        root = canvas->rectTransform();
        events = EventSystem::Current();
        ASSERT_NE(events, nullptr);
    }
    void TearDown() override { Input::Reset(); }

    // A rectangle of `size` centred at canvas point `centre`, under `parent` (the canvas by
    // default).
    RectTransform* Box(const char* name, Vec2 centre, Vec2 size, RectTransform* parent = nullptr) {
        RectTransform* rt = RectTransform::Create(name, parent ? parent : root);
        rt->SetSizeDelta(size);
        rt->transform().SetPosition(centre);
        return rt;
    }
    Image* Picture(const char* name, Vec2 centre, Vec2 size, RectTransform* parent = nullptr) {
        return Box(name, centre, size, parent)->gameObject()->AddComponent<Image>();
    }
    // An image with a button counting its clicks into `clicks`.
    Button* MakeButton(const char* name, Vec2 centre, Vec2 size, int* clicks,
                       RectTransform* parent = nullptr) {
        Image* img = Picture(name, centre, size, parent);
        Button* b = img->gameObject()->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Tap(Vec2 p, int id = 0) {
        events->PointerDown(id, p);
        events->PointerUp(id, p);
    }

    World world;
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
    EventSystem* events = nullptr;
};

inline void ExpectNear(Vec2 actual, Vec2 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

}  // namespace uitest

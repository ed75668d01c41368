#include <gtest/gtest.h>

#include "content/templates/EffectTemplates.h"
#include "effects/SnowBackground.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/PlayStageFixture.h"

namespace {

using engine::ui::RectTransform;

class SnowBackgroundTest : public PlayStageFixture {
  protected:
    // Snow over a 600 × 1000 area centred on the screen.
    SnowBackground* MakeSnow() {
        engine::World::BuildScope scope(*world);
        engine::ui::Canvas* canvas = engine::ui::Canvas::Create("SnowCanvas", 10);
        RectTransform* area = RectTransform::Create("Snow", canvas->rectTransform());
        area->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        area->SetSizeDelta({600.f, 1000.f});
        auto* snow = area->gameObject()->AddComponent<SnowBackground>();
        snow->ImageSnow =
            engine::Resources::Load<engine::Prefab>(content::templates::kEffectSnowflake);
        snow->RectTransform = area;
        return snow;
    }
    static int ActiveFlakes(const SnowBackground* snow) {
        int n = 0;
        const engine::Transform& t = snow->transform();
        for (int i = 0; i < t.childCount(); ++i) n += t.GetChild(i)->gameObject()->activeSelf();
        return n;
    }
};

TEST_F(SnowBackgroundTest, FiftyFlakesFallForEverFromOnePoolAndLaterOnesStartAtTheTop) {
    SnowBackground* snow = MakeSnow();
    RunFrames(2);
    EXPECT_EQ(ActiveFlakes(snow), 50);
    const engine::Rect area = snow->RectTransform->rect();
    float lowest = area.yMax(), highest = area.y;
    for (int i = 0; i < snow->transform().childCount(); ++i) {
        const float y = snow->transform().GetChild(i)->localPosition().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        EXPECT_GE(y, area.y - 1e-3f);
        EXPECT_LE(y, area.yMax() + 1e-3f);
        // Round flakes: one scale for both axes.
        const engine::Vec2 scale = snow->transform().GetChild(i)->localScale();
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_GE(scale.x, 0.2f);
        EXPECT_LE(scale.x, 1.f);
    }
    EXPECT_LT(highest - lowest, 1000.f);
    EXPECT_GT(highest - lowest, 500.f) << "the first flakes are spread over the whole height";
    const int objects = snow->transform().childCount();
    // The slowest flake crosses 1000 units in 10 s: by then every first flake has been recycled.
    for (int second = 0; second < 12; ++second) {
        RunSeconds(1.f);
        EXPECT_EQ(ActiveFlakes(snow), 50) << "after " << second + 1 << " s";
        EXPECT_EQ(snow->FlakesInFlight(), 50);
    }
    EXPECT_EQ(snow->transform().childCount(), objects) << "no flake is made after the preload";
}

TEST_F(SnowBackgroundTest, ARecycledFlakeStartsAtTheTopEdge) {
    SnowBackground* snow = MakeSnow();
    RunFrames(2);
    const engine::Rect area = snow->RectTransform->rect();
    // The flake nearest the bottom is the first to be recycled.
    engine::Transform* lowest = nullptr;
    for (int i = 0; i < snow->transform().childCount(); ++i) {
        engine::Transform* f = snow->transform().GetChild(i);
        if (f->gameObject()->activeSelf() &&
            (!lowest || f->localPosition().y < lowest->localPosition().y))
            lowest = f;
    }
    ASSERT_NE(lowest, nullptr);
    const float time = (lowest->localPosition().y - area.y) / 100.f;
    bool restarted = false;
    for (int frame = 0; frame < static_cast<int>(time * 60.f) + 3 && !restarted; ++frame) {
        const float before = lowest->localPosition().y;
        RunFrames(1);
        restarted = lowest->localPosition().y > before + 1.f;
    }
    ASSERT_TRUE(restarted);
    EXPECT_GT(lowest->localPosition().y, area.yMax() - 160.f / 60.f);
}

}  // namespace

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITweens.h"

namespace uitest {
namespace {

TEST_F(UIFixture, PanelSlidesByTweeningItsLocalYAndBackByItsAnchoredPosition) {
    // A top bar hidden one height above its place, then shown again, the way screen states do.
    RectTransform* top = RectTransform::Create("top", root);
    top->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    top->SetPivot({0.5f, 1.f});
    top->SetSizeDelta({0.f, 120.f});
    const Vec2 shown = top->transform().localPosition();
    top->transform().SetLocalPosition({shown.x, shown.y + top->rect().height});
    Tweens::LocalMoveY(top->transform(), shown.y, 0.3f);
    world.RunSeconds(0.35f);
    ExpectNear(top->anchoredPosition(), {0.f, 0.f});

    UITweens::AnchorPosX(*top, -720.f, 0.25f);
    world.RunSeconds(0.3f);
    ExpectNear(top->transform().localPosition(), {shown.x - 720.f, shown.y});
}

TEST_F(UIFixture, WidgetTweensReachTheirValuesAndEndWithTheirTarget) {
    RectTransform* panel = Box("panel", {360, 640}, {200, 200});
    CanvasGroup* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Image* img = Picture("img", {360, 640}, {50, 50}, panel);
    Slider* slider = panel->gameObject()->AddComponent<Slider>();
    slider->SetRange(0.f, 100.f);
    UITweens::Fade(*group, 0.f, 0.3f);
    UITweens::Fade(*img, 0.25f, 0.3f);
    UITweens::Value(*slider, 50.f, 0.3f);
    UITweens::SizeDelta(*img->rectTransform(), {80.f, 80.f}, 0.5f);
    world.RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_FLOAT_EQ(img->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 50.f);
    Destroy(img->gameObject());  // mid-tween: the size tween ends silently
    world.RunSeconds(0.3f);
    EXPECT_FALSE(Tweens::IsTweening(panel->gameObject()));
}

}  // namespace
}  // namespace uitest

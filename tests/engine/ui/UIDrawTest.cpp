#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UITestSupport.h"
#include "engine/platform/NullBackend.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

const Vec2 kCentre{360.f, 640.f};

// Draws through a null backend (window = canvas: 720 × 1280, one pixel per unit).
class UIDrawTest : public UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        rs = &world.System<RenderSystem>();
        rs->SetTarget(&backend);
    }
    void TearDown() override {
        rs->SetTarget(nullptr);
        UIFixture::TearDown();
    }
    const DrawList& Draw() {
        world.Frame(1.f / 60.f);
        return rs->overlayList();
    }
    // The colour of every drawn quad's first corner, in drawing order.
    std::vector<uint32_t> QuadColours() {
        const DrawList& l = Draw();
        std::vector<uint32_t> out;
        const auto& idx = l.sortedIndices();
        for (size_t i = 0; i < idx.size(); i += 6)
            out.push_back(l.vertices()[static_cast<size_t>(idx[i])].color);
        return out;
    }
    static uint32_t Rgba(Color c) { return c.ToRGBA8(); }
    static int AlphaByte(uint32_t rgba) { return static_cast<int>(rgba >> 24); }

    NullBackend backend;
    RenderSystem* rs = nullptr;
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

TEST_F(UIDrawTest, DrawsParentsBeforeChildrenAndSiblingsInOrder) {
    Image* parent = Picture("parent", kCentre, {300, 300});
    parent->SetColor(kRed);
    Picture("child", kCentre, {100, 100}, parent->rectTransform())->SetColor(kGreen);
    Image* sibling = Picture("sibling", kCentre, {50, 50});
    sibling->SetColor(kBlue);
    EXPECT_EQ(QuadColours(), (std::vector<uint32_t>{Rgba(kRed), Rgba(kGreen), Rgba(kBlue)}));
    sibling->transform().SetAsFirstSibling();
    EXPECT_EQ(QuadColours(), (std::vector<uint32_t>{Rgba(kBlue), Rgba(kRed), Rgba(kGreen)}));
    Canvas* top = Canvas::Create("top", 1);
    Picture("above", kCentre, {10, 10}, top->rectTransform())->SetColor(kGrey);
    canvas->SetSortOrder(2);
    EXPECT_EQ(QuadColours(),
              (std::vector<uint32_t>{Rgba(kGrey), Rgba(kBlue), Rgba(kRed), Rgba(kGreen)}));
}

TEST_F(UIDrawTest, CanvasGroupAlphaMultipliesDownTheSubtree) {
    RectTransform* outer = Box("outer", kCentre, {300, 300});
    CanvasGroup* g1 = outer->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* inner = Box("inner", kCentre, {200, 200}, outer);
    CanvasGroup* g2 = inner->gameObject()->AddComponent<CanvasGroup>();
    Image* pic = Picture("pic", kCentre, {100, 100}, inner);
    pic->SetColor(Color{1, 1, 1, 0.5f});
    g1->SetAlpha(0.5f);
    g2->SetAlpha(0.5f);
    auto drawnAlpha = [&] {
        const auto c = QuadColours();
        return c.empty() ? -1 : AlphaByte(c[0]);
    };
    EXPECT_EQ(drawnAlpha(), 32);  // 0.5 × 0.5 × 0.5
    g2->SetIgnoreParentGroups(true);
    EXPECT_EQ(drawnAlpha(), 64);
    g2->SetIgnoreParentGroups(false);
    g1->SetAlpha(0.f);
    EXPECT_EQ(drawnAlpha(), -1) << "a transparent group draws nothing";
    g1->SetAlpha(1.f);
    pic->SetEnabled(false);
    EXPECT_EQ(drawnAlpha(), -1);
    pic->SetEnabled(true);
    inner->gameObject()->SetActive(false);
    EXPECT_EQ(drawnAlpha(), -1);
}

TEST_F(UIDrawTest, RectMaskClipsItsChildrenOnScreen) {
    RectTransform* mask = Box("mask", {360, 700}, {200, 100});
    mask->gameObject()->AddComponent<RectMask2D>();
    Picture("wide", {360, 700}, {600, 600}, mask);
    Picture("outside", kCentre, {10, 10});
    const DrawList& l = Draw();
    ASSERT_EQ(l.batches().size(), 2u);
    // Window rows run top to bottom: the mask's top edge (750) is row 1280 - 750.
    EXPECT_EQ(l.batches()[0].clip, (RectInt{260, 530, 200, 100}));
    EXPECT_EQ(l.batches()[1].clip, (RectInt{0, 0, 720, 1280}));
}

TEST_F(UIDrawTest, PressedButtonIsTintedAndDisabledOneFaded) {
    int clicks = 0;
    Button* b = MakeButton("b", kCentre, {100, 100}, &clicks);
    EXPECT_EQ(QuadColours(), (std::vector<uint32_t>{Rgba(Color::White())}));
    events->PointerDown(0, kCentre);
    EXPECT_EQ(QuadColours(), (std::vector<uint32_t>{Rgba(b->colors.pressed)}));
    events->PointerUp(0, kCentre);
    b->SetInteractable(false);
    EXPECT_EQ(QuadColours(), (std::vector<uint32_t>{Rgba(b->colors.disabled)}));
    b->transition = Selectable::Transition::None;
    b->targetGraphic()->SetTransitionTint(Color::White());
    EXPECT_EQ(QuadColours(), (std::vector<uint32_t>{Rgba(Color::White())}));
}

TEST_F(UIDrawTest, ImageNativeSizeFillAndSlicing) {
    engine::Image pixels(20, 10, 0xFFFFFFFFu);
    SpriteSettings settings;
    settings.pixelsPerUnit = 50.f;
    settings.border = {4, 4, 4, 4};
    const Sprite* sprite = Sprites::FromImage(pixels, settings, "ui-test-box");
    Image* img = Picture("img", kCentre, {10, 10});
    img->SetSprite(sprite);
    img->rectTransform()->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->anchorMax(), (Vec2{0.2f, 0.2f}));
    EXPECT_EQ(img->rectTransform()->size(), (Vec2{40.f, 20.f}))
        << "pixel size × 100 / pixels-per-unit";

    auto drawnWidth = [&] {
        const DrawList& l = Draw();
        float lo = 1e9f, hi = -1e9f;
        for (const Vertex& v : l.vertices()) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        return std::pair<float, int>{hi - lo, l.triangleCount()};
    };
    img->SetType(Image::Type::Filled);
    img->SetFillAmount(0.25f);
    EXPECT_FLOAT_EQ(drawnWidth().first, 10.f);
    img->SetType(Image::Type::Sliced);
    EXPECT_EQ(drawnWidth().second, 18) << "nine quads";
    img->SetType(Image::Type::Simple);
    EXPECT_EQ(drawnWidth(), (std::pair<float, int>{40.f, 2}));
}

TEST_F(UIDrawTest, SliderClampsNotifiesAndMovesItsFill) {
    RectTransform* bar = Box("bar", kCentre, {400, 20});
    Slider* slider = bar->gameObject()->AddComponent<Slider>();
    RectTransform* area = Box("fill area", kCentre, {400, 20}, bar);
    area->Stretch();
    RectTransform* fill = Box("fill", kCentre, {0, 0}, area);
    fill->gameObject()->AddComponent<Image>();
    fill->SetSizeDelta({});
    slider->SetFillRect(fill);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    slider->SetRange(0.f, 100.f);
    slider->SetValue(37.5f);
    slider->SetValue(37.5f);  // no change, no call
    slider->SetValue(140.f);
    slider->SetValue(-3.f);
    slider->SetValueWithoutNotify(50.f);
    EXPECT_EQ(seen, (std::vector<float>{37.5f, 100.f, 0.f}));
    EXPECT_FLOAT_EQ(slider->value(), 50.f);
    EXPECT_FLOAT_EQ(fill->size().x, 200.f);

    slider->SetMaxValue(40.f);  // the value follows the range
    EXPECT_FLOAT_EQ(slider->value(), 40.f);
    EXPECT_EQ(seen.back(), 40.f);
    EXPECT_FLOAT_EQ(fill->size().x, 400.f);

    slider->SetWholeNumbers(true);
    slider->SetRange(0.f, 100.f);
    events->PointerDown(0, {160 + 400 * 0.254f, 640});  // a press sets the value where it lands
    events->PointerUp(0, {160 + 400 * 0.254f, 640});
    EXPECT_FLOAT_EQ(slider->value(), 25.f);
    slider->SetInteractable(false);
    events->PointerDown(0, {500, 640});
    events->PointerUp(0, {500, 640});
    EXPECT_FLOAT_EQ(slider->value(), 25.f);
}

class UITextTest : public UIDrawTest {
  protected:
    void SetUp() override {
        UIDrawTest::SetUp();
        if (!Font::Default()) GTEST_SKIP() << "no TrueType font installed";
    }
    // Bounds of the drawn glyphs in canvas units (y up).
    engine::Rect GlyphBounds() {
        const DrawList& l = Draw();
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const Vertex& v : l.vertices()) {
            const Vec2 p{v.position.x, 1280.f - v.position.y};
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return engine::Rect::MinMax(lo, hi);
    }
};

TEST_F(UITextTest, AlignmentPlacesTheBlockInTheRectangle) {
    RectTransform* box = Box("box", kCentre, {400, 200});
    Text* text = box->gameObject()->AddComponent<Text>();
    text->SetText("Lv 12");
    text->SetFontSize(40.f);
    text->SetAlignment(TextAnchor::MiddleCenter);
    engine::Rect r = GlyphBounds();
    EXPECT_NEAR(r.center().x, 360.f, 2.f);
    EXPECT_NEAR(r.center().y, 640.f, 15.f);
    EXPECT_LT(r.width, 200.f);

    text->SetAlignment(TextAnchor::UpperLeft);
    r = GlyphBounds();
    EXPECT_NEAR(r.x, 160.f, 4.f);
    EXPECT_LE(r.yMax(), 740.f);
    EXPECT_GT(r.yMax(), 700.f);

    text->SetAlignment(TextAnchor::LowerRight);
    r = GlyphBounds();
    EXPECT_NEAR(r.xMax(), 560.f, 4.f);
    EXPECT_GE(r.y, 540.f - 1.f);
    EXPECT_LT(r.y, 580.f);
}

TEST_F(UITextTest, ColourTagsKeepTheirColourAndTheRestTakesTheTextColour) {
    backend.SetRecordTexts(true);
    RectTransform* box = Box("box", kCentre, {600, 100});
    Text* text = box->gameObject()->AddComponent<Text>();
    text->SetText("Clear level <color=yellow>50</color> to unlock");
    text->SetColor(kBlue);
    const DrawList& l = Draw();
    int yellow = 0, blue = 0;
    for (const Vertex& v : l.vertices()) {
        if ((v.color & 0x00FFFFFFu) == 0x0000FFFFu) ++yellow;  // R and G bytes full
        if (v.color == Rgba(kBlue)) ++blue;
    }
    EXPECT_EQ(yellow, 8) << "two glyphs";
    EXPECT_GT(blue, 40);
    EXPECT_TRUE(backend.DrewText("Clear level 50 to unlock"));
}

TEST_F(UITextTest, BestFitShrinksLongTextIntoItsRectangle) {
    RectTransform* box = Box("box", kCentre, {200, 60});
    Text* text = box->gameObject()->AddComponent<Text>();
    text->SetText("A rather long label");
    text->SetBestFit(true, 8.f, 60.f);
    EXPECT_LT(text->drawnFontSize(), 30.f);
    EXPECT_LE(text->preferredWidth(), 200.f);
    text->SetText("Hi");
    EXPECT_LE(text->preferredHeight(), 60.f);
    EXPECT_GT(text->drawnFontSize(), 30.f);
}

}  // namespace
}  // namespace uitest

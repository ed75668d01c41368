#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayScreensFixture.h"
#include "content/templates/TemplateKit.h"
#include "content/ui/DialogLayouts.h"
#include "content/ui/RewardDialogLayouts.h"
#include "content/ui/UiKit.h"
#include "dialogs/DialogManager.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/AdditionButton.h"
#include "screens/EffectButton.h"
#include "screens/SlideToShoot.h"

using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using Type = AdditionButton::EFFECT_TYPE;

namespace {

constexpr Vec2 kButtonSize{200.f, 100.f};
constexpr Vec2 kButtonCentre{360.f, 640.f};
constexpr Vec2 kFarAway{60.f, 60.f};

enum class SetAt { InBuildScope, AfterAdding, FramesLater };

// The real play screens plus the ring templates, a clip to count for the click, and a bare
// canvas on top for buttons made by the tests.
class ButtonEffectsTest : public PlayScreensFixture {
  protected:
    void SetUp() override {
        PlayScreensFixture::SetUp();
        content::templates::RegisterButtonEffectTemplates();
        engine::Resources::Put<engine::AudioClip>(
            DATA_RESOURCES::AUDIO::EFFECT_CLICK,
            std::make_shared<engine::AudioClip>("button_click_04", 1,
                                                std::vector<float>(441, 0.1f)));
        hud->gameObject()->SetActive(false);
        menu->gameObject()->SetActive(false);
    }

    int Clicks() {
        auto& device =
            dynamic_cast<engine::NullAudioDevice&>(world.System<engine::AudioSystem>().device());
        return device.CountPlays("button_click_04");
    }

    // A button in the middle of the screen with the press feedback of `type`, set in the
    // layout's build scope (as the layouts do), just after the component was added, or a few
    // frames later over another type.
    AdditionButton* MakeButton(Type type, SetAt when = SetAt::InBuildScope) {
        std::unique_ptr<engine::World::BuildScope> scope;
        if (when == SetAt::InBuildScope) scope = std::make_unique<engine::World::BuildScope>(world);
        engine::ui::Canvas* canvas = engine::ui::Canvas::Create("TestCanvas", 1000);
        RectTransform* rt = content::ui::Node("Button", canvas->rectTransform(),
                                              content::ui::Anchor::Center, {0.f, 0.f}, kButtonSize);
        rt->SetPivot(content::ui::Anchor::Center);
        content::ui::AddButton(rt, "");
        auto* effect = rt->gameObject()->AddComponent<AdditionButton>();
        if (when == SetAt::FramesLater) {
            effect->EffectType = type == Type::NOEFF ? Type::CIRCLE : Type::NOEFF;
            RunFrames(3);
        }
        effect->EffectType = type;
        return effect;
    }

    static engine::ui::EventSystem& Events() { return *engine::ui::EventSystem::Current(); }
    static std::vector<EffectButton*> Rings(const engine::Component* button) {
        std::vector<EffectButton*> rings;
        button->gameObject()->GetComponentsInChildren<EffectButton>(rings, true);
        return rings;
    }
    static float Scale(const engine::Component* c) { return c->transform().localScale().x; }
};

struct TypeCase {
    Type type;
    bool soundsOnDown;
    bool shrinks;
    const char* ringSprite;  // null: no ring
};

const TypeCase kTypes[] = {
    {Type::NORMAL, true, true, nullptr},
    {Type::CIRCLE, true, true, "Images/Effect/ring"},
    {Type::RECTANGLE, true, true, "Images/UI/rect_outline"},
    {Type::NOEFF, false, false, nullptr},
};

TEST_F(ButtonEffectsTest, EachTypeSoundsShrinksAndRingsAsItShould) {
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(static_cast<int>(c.type));
        AdditionButton* button = MakeButton(c.type);
        RunFrames(1);
        const int before = Clicks();

        // A press dragged off the button and released there: no click.
        Events().PointerDown(0, kButtonCentre);
        const std::vector<EffectButton*> rings = Rings(button);
        if (c.ringSprite) {
            ASSERT_EQ(rings.size(), 1u);
            EXPECT_EQ(rings[0]->Image->sprite(), engine::Sprites::Get(c.ringSprite));
            EXPECT_FALSE(rings[0]->Image->raycastTarget());
        } else {
            EXPECT_TRUE(rings.empty());
        }
        RunSeconds(0.3f);
        EXPECT_FLOAT_EQ(Scale(button), c.shrinks ? AdditionButton::PRESSED_SCALE : 1.f);
        Events().PointerMove(0, kFarAway);
        Events().PointerUp(0, kFarAway);
        RunSeconds(0.3f);
        EXPECT_FLOAT_EQ(Scale(button), 1.f);
        EXPECT_EQ(Clicks() - before, c.soundsOnDown ? 1 : 0);

        // A completed click sounds once, whatever the type.
        Events().PointerDown(0, kButtonCentre);
        Events().PointerUp(0, kButtonCentre);
        RunSeconds(0.3f);
        EXPECT_EQ(Clicks() - before, c.soundsOnDown ? 2 : 1);
        EXPECT_FLOAT_EQ(Scale(button), 1.f);
        engine::Destroy(button->gameObject()->parent());
        RunFrames(1);
    }
}

TEST_F(ButtonEffectsTest, HeldButtonStaysShrunkUntilReleaseWhileItsRingGrowsFadesAndGoes) {
    AdditionButton* button = MakeButton(Type::CIRCLE);
    RunFrames(1);
    Events().PointerDown(0, kButtonCentre);
    std::vector<EffectButton*> rings = Rings(button);
    ASSERT_EQ(rings.size(), 1u);
    engine::Ref<EffectButton> ring(rings[0]);
    const RectTransform* rect = RectTransform::Of(ring->gameObject());
    EXPECT_EQ(rect->size(), (kButtonSize + Vec2{10.f, 10.f}));
    EXPECT_FLOAT_EQ(ring->Image->alpha(), 0.f);
    EXPECT_EQ(RectTransform::Of(ring->gameObject())->worldRect().center(), kButtonCentre);

    RunSeconds(0.1f);
    EXPECT_NEAR(ring->Image->alpha(), 1.f, 0.05f);
    RunSeconds(0.3f);
    EXPECT_GT(rect->size().x, kButtonSize.x + 60.f);
    EXPECT_LT(ring->Image->alpha(), 0.5f);
    RunSeconds(0.2f);
    EXPECT_FALSE(ring);  // gone once its size tween ended
    EXPECT_FLOAT_EQ(Scale(button), AdditionButton::PRESSED_SCALE);
    RunSeconds(2.f);
    EXPECT_FLOAT_EQ(Scale(button), AdditionButton::PRESSED_SCALE);  // only the release restores it
    Events().PointerUp(0, kButtonCentre);
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(Scale(button), 1.f);
}

TEST_F(ButtonEffectsTest, QuickPressesMakeOneRingEachAndEveryRingDestroysItself) {
    AdditionButton* button = MakeButton(Type::RECTANGLE);
    RunFrames(1);
    for (int i = 0; i < 3; ++i) {
        Events().PointerDown(0, kButtonCentre);
        Events().PointerUp(0, kButtonCentre);
        RunSeconds(0.1f);
    }
    EXPECT_EQ(Rings(button).size(), 3u);
    RunSeconds(0.45f);
    EXPECT_TRUE(Rings(button).empty());
    EXPECT_EQ(Clicks(), 3);  // 0.1 s apart is longer than the click window: each one sounds
}

TEST_F(ButtonEffectsTest, RingWithoutAParentGrowsAroundItsOwnPicture) {
    auto* ring = BaseController::InstantiatePrefab<EffectButton>(
        DATA_RESOURCES::PREFAB::CIRCLE_BUTTON_EFFECT);
    ASSERT_NE(ring, nullptr);
    RectTransform::Of(ring->gameObject())->SetSize({40.f, 40.f});
    ring->StartEff(nullptr);
    EXPECT_EQ(RectTransform::Of(ring->gameObject())->size(), (Vec2{50.f, 50.f}));
}

TEST_F(ButtonEffectsTest, EveryMenuAndDialogButtonCarriesThePressFeedback) {
    std::vector<Button*> buttons;
    menu->gameObject()->GetComponentsInChildren<Button>(buttons, true);
    ASSERT_FALSE(buttons.empty());
    content::RegisterDialogTemplates();
    for (const char* path :
         {content::dialog_templates::kLevelClear, content::dialog_templates::kGameOver,
          content::dialog_templates::kSecondChance, content::dialog_templates::kShopCanon,
          content::dialog_templates::kSetting, content::dialog_templates::kRateUs,
          content::dialog_templates::kDailyMission, content::dialog_templates::kDailyReward,
          content::dialog_templates::kIdleEarn}) {
        const engine::Prefab* prefab = engine::Resources::Load<engine::Prefab>(path);
        ASSERT_NE(prefab, nullptr) << path;
        engine::GameObject* dialog = prefab->Instantiate();
        dialog->SetActive(false);
        dialog->GetComponentsInChildren<Button>(buttons, true);
    }
    for (Button* button : buttons) {
        SCOPED_TRACE(button->gameObject()->name);
        const auto* effect = button->GetComponent<AdditionButton>();
        ASSERT_NE(effect, nullptr);
        EXPECT_NE(effect->EffectType, Type::NOEFF);
        EXPECT_TRUE(effect->trigger);
    }
    EXPECT_EQ(menu->ButtonShopCanon->GetComponent<AdditionButton>()->EffectType, Type::CIRCLE);
    EXPECT_EQ(menu->ButonUpgradeSpeed->GetComponent<AdditionButton>()->EffectType, Type::RECTANGLE);
}

TEST_F(ButtonEffectsTest, PressingAMenuButtonSoundsTheClick) {
    menu->gameObject()->SetActive(true);
    RunFrames(1);
    const Vec2 at = RectTransform::Of(menu->ButtonShopCanon->gameObject())->worldRect().center();
    Events().PointerDown(0, at);
    Events().PointerMove(0, kFarAway);
    Events().PointerUp(0, kFarAway);  // not a click: no shop opens
    RunSeconds(0.2f);
    EXPECT_EQ(Clicks(), 1);
}

// The hint's loop on the menu's layout, sampled away from the phase boundaries of each cycle.
TEST_F(ButtonEffectsTest, SlideHintSweepsInFromTheLeftAndLoopsForEver) {
    menu->gameObject()->SetActive(true);
    auto* hint = menu->gameObject()->GetComponentInChildren<SlideToShoot>(true);
    ASSERT_NE(hint, nullptr);
    const engine::Ref<Image>* pictures[] = {&hint->ImageHand, &hint->ImageSwoosh1,
                                            &hint->ImageSwoosh2, &hint->ImageSwoosh3};
    auto handX = [&] { return hint->ImageHand->transform().localPosition().x; };
    // The hint started on the fixture's first frame: the hand stands one sweep left of its rest.
    const float handRest = handX() + SlideToShoot::SWEEP;

    int cycleFrame = 0;  // frames run since the current cycle started
    auto runTo = [&](float t) {
        const int frame = static_cast<int>(t * 60.f + 0.5f);
        RunFrames(frame - cycleFrame);
        cycleFrame = frame;
    };
    for (int cycle = 0; cycle < 12; ++cycle) {
        SCOPED_TRACE(cycle);
        if (cycle > 0) {
            // The next cycle puts the hand back one sweep to the left, 2.1 s after the last began.
            int frames = cycleFrame;
            while (handX() > handRest - SlideToShoot::SWEEP + 0.5f && frames < 200) {
                RunFrames(1);
                ++frames;
            }
            EXPECT_GE(frames, 126);
            EXPECT_LE(frames, 128);
            cycleFrame = 0;
            runTo(0.05f);  // fading in
            EXPECT_NEAR(handX(), handRest - SlideToShoot::SWEEP, 0.5f);
            EXPECT_GT(hint->ImageHand->alpha(), 0.f);
            EXPECT_LT(hint->ImageHand->alpha(), 1.f);
            EXPECT_LT(hint->ImageSwoosh1->alpha(), 0.8f);
        }
        runTo(0.6f);  // all on their way, the hand ahead of the marks
        EXPECT_GT(handX(), handRest - SlideToShoot::SWEEP);
        EXPECT_LT(handX(), handRest);
        EXPECT_GT(handX(), hint->ImageSwoosh1->transform().localPosition().x);
        EXPECT_FLOAT_EQ(hint->ImageSwoosh1->alpha(), 0.8f);
        runTo(1.3f);  // the hand is home, still fully shown
        EXPECT_NEAR(handX(), handRest, 0.01f);
        EXPECT_FLOAT_EQ(hint->ImageHand->alpha(), 1.f);
        runTo(1.8f);  // all home and faded out together
        for (const auto* p : pictures) EXPECT_FLOAT_EQ((*p)->alpha(), 0.f);
        EXPECT_FLOAT_EQ(hint->ImageBar->alpha(), 1.f);  // the track is never animated
    }
}

// When the click sounds depends on the effect type, whenever the type was set.
TEST_F(ButtonEffectsTest, TheTypeDecidesWhenTheClickSoundsWheneverItWasSet) {
    for (SetAt when : {SetAt::InBuildScope, SetAt::AfterAdding, SetAt::FramesLater}) {
        for (Type type : {Type::NORMAL, Type::CIRCLE, Type::NOEFF}) {
            SCOPED_TRACE(testing::Message() << "set at " << static_cast<int>(when) << ", type "
                                            << static_cast<int>(type));
            AdditionButton* button = MakeButton(type, when);
            RunFrames(1);
            const bool onDown = type != Type::NOEFF;
            const int before = Clicks();
            // Pressed, dragged off and released there: only the press types sound.
            Events().PointerDown(0, kButtonCentre);
            RunSeconds(0.2f);
            Events().PointerMove(0, kFarAway);
            Events().PointerUp(0, kFarAway);
            RunSeconds(0.2f);
            EXPECT_EQ(Clicks() - before, onDown ? 1 : 0);
            // A completed click sounds once, whatever the type.
            Events().PointerDown(0, kButtonCentre);
            Events().PointerUp(0, kButtonCentre);
            RunSeconds(0.2f);
            EXPECT_EQ(Clicks() - before, onDown ? 2 : 1);
            EXPECT_EQ(static_cast<bool>(button->trigger), onDown);
            std::vector<engine::ui::EventTrigger*> triggers;
            button->gameObject()->GetComponents<engine::ui::EventTrigger>(triggers);
            EXPECT_EQ(triggers.size(), onDown ? 1u : 0u);
            engine::Destroy(button->gameObject()->parent());
            RunFrames(1);
        }
    }
}

}  // namespace

// When a button's click sounds depends on its effect type, whenever the type was set: in a
// layout's build scope, just after the component was added, or later on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/templates/TemplateKit.h"
#include "content/ui/UiKit.h"
#include "data/DATA_RESOURCES.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "screens/AdditionButton.h"
#include "screens/PlayScreensFixture.h"

using Type = AdditionButton::EFFECT_TYPE;

namespace {

constexpr engine::Vec2 kButtonCentre{360.f, 640.f};
constexpr engine::Vec2 kFarAway{60.f, 60.f};

enum class SetAt { InBuildScope, AfterAdding, FramesLater };

class AdditionButtonClickTest : public PlayScreensFixture {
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

    AdditionButton* MakeButton(Type type, SetAt when) {
        std::unique_ptr<engine::World::BuildScope> scope;
        if (when == SetAt::InBuildScope) scope = std::make_unique<engine::World::BuildScope>(world);
        engine::ui::Canvas* canvas = engine::ui::Canvas::Create("TestCanvas", 1000);
        engine::ui::RectTransform* rt =
            content::ui::Node("Button", canvas->rectTransform(), content::ui::Anchor::Center,
                              {0.f, 0.f}, {200.f, 100.f});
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
};

TEST_F(AdditionButtonClickTest, TheTypeDecidesWhenTheClickSoundsWheneverItWasSet) {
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

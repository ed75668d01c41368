#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseController.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::GameObject;

namespace {

TEST(BaseControllerTest, TweenNumberShowsOnlyWholeNumbersFromStartToEnd) {
    engine::World world;
    auto* label =
        engine::ui::RectTransform::Create("Label")->gameObject()->AddComponent<engine::ui::Text>();
    BaseController::TweenNumber(0, 10, label, 1.f);
    std::vector<std::string> seen{label->text()};
    for (int i = 0; i < 70; ++i) {
        world.Frame(1.f / 60.f);
        if (seen.back() != label->text()) seen.push_back(label->text());
    }
    EXPECT_EQ(seen.front(), "0");
    EXPECT_EQ(seen.back(), "10");
    for (const std::string& s : seen)
        EXPECT_EQ(s.find_first_not_of("0123456789"), std::string::npos) << s;
}

TEST(BaseControllerTest, TweenNumberReadsTheLabelsCurrentNumber) {
    engine::World world;
    auto* label =
        engine::ui::RectTransform::Create("Label")->gameObject()->AddComponent<engine::ui::Text>();
    label->SetText("7");
    BaseController::TweenNumber(3, label);
    EXPECT_EQ(label->text(), "7");
    world.RunFrames(40);
    EXPECT_EQ(label->text(), "3");
}

TEST(BaseControllerTest, CreateImageTakesTheSpritesNativeSizeAndUnitScale) {
    engine::World world;
    engine::Resources::Put<engine::Image>("Test/BaseController/square",
                                          std::make_shared<engine::Image>(40, 20, 0xffffffffu));
    auto* parent = engine::ui::RectTransform::Create("Parent");
    parent->transform().SetLocalScale(3.f);
    engine::ui::Image* image =
        BaseController::CreateImage("Test/BaseController/square", parent->gameObject());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->gameObject()->parent(), parent->gameObject());
    EXPECT_EQ(image->transform().localScale(), engine::Vec2(1.f, 1.f));
    EXPECT_EQ(image->nativeSize(), engine::Vec2(40.f, 20.f));
    EXPECT_EQ(engine::ui::RectTransform::Of(image->gameObject())->width(), 40.f);
}

TEST(BaseControllerTest, InstantiatePrefabCopiesTheStoredTemplate) {
    engine::World world;
    engine::Resources::Put<engine::Prefab>(
        "Test/BaseController/Thing",
        std::make_shared<engine::Prefab>("Thing", [](GameObject& root) { root.tag = "ball"; }));
    GameObject* a = BaseController::InstantiatePrefab("Test/BaseController/Thing");
    GameObject* b = BaseController::InstantiatePrefab("Test/BaseController/Thing");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->tag, "ball");
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(BaseController::InstantiatePrefab("Test/BaseController/Missing"), nullptr);
}

}  // namespace

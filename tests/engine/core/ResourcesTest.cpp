#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/core/Resources.h"

using engine::Resources;

namespace {

// Paths are looked up by view: a path cut out of a longer text, and the same path under
// another type, find exactly their own entries.
TEST(ResourcesTest, LooksPathsUpByTypeAndByViewOfAnyText) {
    Resources::Put<int>("Test/Resources/value", std::make_shared<int>(7));
    Resources::Put<float>("Test/Resources/value", std::make_shared<float>(2.5f));
    static int loads = 0;  // outlives the test, as the registered loader does
    loads = 0;
    Resources::Register<int>("Test/Resources/lazy", [] {
        ++loads;
        return std::make_shared<int>(9);
    });

    const std::string_view text = "Test/Resources/value and more";
    const std::string_view path = text.substr(0, 20);
    ASSERT_NE(Resources::Load<int>(path), nullptr);
    EXPECT_EQ(*Resources::Load<int>(path), 7);
    ASSERT_NE(Resources::Load<float>(path), nullptr);
    EXPECT_EQ(*Resources::Load<float>(path), 2.5f);
    EXPECT_TRUE(Resources::Has<float>(path));
    EXPECT_FALSE(Resources::Has<double>(path));
    EXPECT_EQ(Resources::Load<int>(text), nullptr) << "the longer text is another path";
    EXPECT_EQ(Resources::Load<int>("Test/Resources/valu"), nullptr);

    EXPECT_EQ(*Resources::Load<int>("Test/Resources/lazy"), 9);
    EXPECT_EQ(*Resources::Load<int>("Test/Resources/lazy"), 9);
    EXPECT_EQ(loads, 1) << "a loader runs once, its value kept";
}

}  // namespace

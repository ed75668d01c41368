#include <gtest/gtest.h>

#include "services/LocalServicesConfig.h"

namespace {

// Every test starts from local services that answer at once: videos loaded without delay and
// ended without a card, unless the test asks for more. The settings are process-wide, so they are
// put back before each test.
class InstantServices : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        LocalServicesConfig config;
        config.requestLoadSeconds = 0.f;
        config.placementLoadSeconds = 0.f;
        config.videoSeconds = 0.f;
        LocalServicesConfig::Current() = config;
    }
};

const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new InstantServices);
    return true;
}();

}  // namespace

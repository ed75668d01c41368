// Renders the video card, the leaderboard and the achievements to PNG files for looking at, when
// KESTRONY_ART_DIR names a folder; skipped otherwise. 720×1280 gives the plain names, 390×844
// "-phone", the rest "-WxH".
#include <gtest/gtest.h>

#include <string>

#include "../dialogs/DialogShotsFixture.h"
#include "services/GooglePlayServiceManager.h"
#include "services/LocalGameServices.h"
#include "services/LocalServicesConfig.h"

namespace {

class ServiceShots : public DialogShotsFixture {
  protected:
    ServiceShots() : DialogShotsFixture("service") {}
};

TEST_P(ServiceShots, VideoCard) {
    LocalServicesConfig::Current().videoSeconds = 5.f;
    ads().ShowReward([] {});
    RunSeconds(1.3f);
    Shoot("video-card");
    RunSeconds(5.f);
}

TEST_P(ServiceShots, LeaderboardAndAchievements) {
    GooglePlayServiceManager& services = *GooglePlayServiceManager::Instance;
    services.ReportScore(GooglePlayServiceManager::LeaderboardId, 7, nullptr);
    services.ShowLeaderBoard();
    RunSeconds(0.3f);
    Shoot("leaderboard");
    services.ShowAchievement();
    RunSeconds(0.3f);
    Shoot("achievements");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServiceShots,
                         ::testing::Values(engine::SizeInt{720, 1280}, engine::SizeInt{390, 844},
                                           engine::SizeInt{600, 800}),
                         picture_shots::SizeName);

}  // namespace

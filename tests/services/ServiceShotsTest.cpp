// Renders the video card, the leaderboard and the achievements to PNG files for looking at, when
// KESTRONY_ART_DIR names a folder; skipped otherwise. 720×1280 gives the plain names, 390×844
// "-phone", the rest "-WxH".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../dialogs/DialogFixture.h"
#include "services/GooglePlayServiceManager.h"
#include "services/LocalGameServices.h"
#include "services/LocalServicesConfig.h"
#include "support/PictureShots.h"

namespace {

class ServiceShots : public DialogFixture, public ::testing::WithParamInterface<engine::SizeInt> {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("KESTRONY_ART_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "set KESTRONY_ART_DIR to write the service pictures";
        _dir = dir;
        std::filesystem::create_directories(_dir);
        screen = GetParam();
        DialogFixture::SetUp();
        play->SetBackground(0);
        RunSeconds(0.6f);
    }
    static std::string Suffix(engine::SizeInt size) {
        if (size == engine::SizeInt{720, 1280}) return "";
        if (size == engine::SizeInt{390, 844}) return "-phone";
        return "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
    }
    void Shoot(const std::string& name) {
        picture_shots::RenderToPng(*world, screen, _dir + "/" + name + Suffix(screen) + ".png");
    }
    std::string _dir;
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
                                           engine::SizeInt{600, 800}));

}  // namespace

// Renders the cannon shop and play with the heavy weapons to PNG files for looking at, when
// KESTRONY_ART_DIR names a folder; skipped otherwise. 720×1280 gives the plain names, other
// window sizes a "-WxH" suffix ("-phone" for 390×844).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../dialogs/DialogFixture.h"
#include "shop/DialogShopCanon.h"
#include "support/PictureShots.h"

namespace {

class ShopShots : public DialogFixture, public ::testing::WithParamInterface<engine::SizeInt> {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("KESTRONY_ART_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "set KESTRONY_ART_DIR to write the shop pictures";
        _dir = dir;
        std::filesystem::create_directories(_dir);
        screen = GetParam();
        DialogFixture::SetUp();
        play->SetBackground(0);
        data().Coin = 48250;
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
    // Plays with cannon `id` at fire speed 60 against a few big balls, the finger held.
    void PlayWith(int id, float seconds) {
        data().CannonStatuses[static_cast<size_t>(id)].IsOpen = true;
        data().FireSpeed = 60;
        data().FirePower = 40.f;
        play->SetCanon(id);
        RunSeconds(0.7f);
        play->StartGame();
        engine::Input::PointerDown(engine::Input::Source::Touch, 0,
                                   engine::ScriptedInput::WorldToScreen({0.f, -2.f}));
        RunSeconds(seconds);
    }
    std::string _dir;
};

TEST_P(ShopShots, RocketLaserAndLockedCards) {
    DialogShopCanon* shop = dialogs().DialogShopCanon();
    shop->Show(6);
    RunSeconds(1.4f);  // opened, focused, the first preview rockets out
    Shoot("shop-rocket");
    shop->Show(7);
    RunSeconds(1.2f);
    Shoot("shop-laser");
    data().CurrentLevel = 12;
    shop->Show(8);
    RunSeconds(0.8f);
    Shoot("shop-locked");
}

TEST_P(ShopShots, PlayWithRocketsAndLaser) {
    PlayWith(8, 3.2f);
    Shoot("play-rockets");
}

TEST_P(ShopShots, PlayWithLaser) {
    PlayWith(9, 3.6f);
    Shoot("play-laser");
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopShots,
                         ::testing::Values(engine::SizeInt{720, 1280}, engine::SizeInt{390, 844},
                                           engine::SizeInt{600, 800}));

}  // namespace

// Renders the cannon shop and play with the heavy weapons to PNG files for looking at, when
// KESTRONY_ART_DIR names a folder; skipped otherwise. 720×1280 gives the plain names, other
// window sizes a "-WxH" suffix ("-phone" for 390×844).
#include <gtest/gtest.h>

#include <string>

#include "../dialogs/DialogShotsFixture.h"
#include "shop/DialogShopCanon.h"

namespace {

class ShopShots : public DialogShotsFixture {
  protected:
    ShopShots() : DialogShotsFixture("shop", 48250) {}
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

TEST_P(ShopShots, ClosingAfterUse) {
    DialogShopCanon* shop = dialogs().DialogShopCanon();
    shop->Show(1);
    RunSeconds(1.f);
    Click(shop->ButtonUse);
    RunSeconds(0.12f);
    Shoot("shop-closing");
    RunSeconds(0.4f);
    Shoot("shop-closed");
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
                                           engine::SizeInt{600, 800}),
                         picture_shots::SizeName);

}  // namespace

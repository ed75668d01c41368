// Renders the menu and the HUD over a background to PNG files for looking at, when
// KESTRONY_ART_DIR names a folder; skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "PlayScreensFixture.h"
#include "engine/platform/OffscreenBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "support/PictureShots.h"

namespace {

class PlayScreensShots : public PlayScreensFixture {
  protected:
    void SetUp() override {
        if (!picture_shots::OpenFolder(_dir))
            GTEST_SKIP() << "set KESTRONY_ART_DIR to write the screen pictures";
        PlayScreensFixture::SetUp();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color::FromBytes(20, 24, 40);
        _background = engine::GameObject::Create("Background");
        engine::GameObject* cannon = engine::GameObject::Create("Cannon");
        cannon->transform().SetLocalPosition({0.f, -3.55f});
        cannon->transform().SetLocalScale(0.8f);
        auto* cannonPicture = cannon->AddComponent<engine::SpriteRenderer>();
        cannonPicture->sprite = engine::Sprites::Get("Images/Gameplay/Cannon/0/preview");
        cannonPicture->sortingOrder = 10;
        SetBackground(0);
        data().Coin = 1234;
        data().CurrentLevel = 4;
        data().CoinUpgradeSpeed = 2000.f;  // one affordable, one not
        data().FireSpeed = 8;
        data().FirePower = 1.3f;
        data().NumPlay = 50;  // a collectable mission: the dot shows
    }

    // The background as the play stage scales it, drawn in tiles: SDL's software renderer (the
    // off-screen path) reads outside the texture when one large triangle is upscaled from deep
    // inside the atlas.
    void SetBackground(int id) {
        for (engine::Transform* tile : _background->transform().children())
            engine::Destroy(tile->gameObject());
        RunFrames(1);
        const engine::Sprite* bg =
            engine::Sprites::Get("Images/Gameplay/Background/bg_" + std::to_string(id));
        ASSERT_NE(bg, nullptr);
        constexpr int kTiles = 4;
        const int tw = bg->rect.width / kTiles, th = bg->rect.height / kTiles;
        engine::SpriteSettings settings;
        settings.pivot = {0.f, 0.f};
        settings.pixelsPerUnit = bg->pixelsPerUnit;
        for (int row = 0; row < kTiles; ++row)
            for (int col = 0; col < kTiles; ++col) {
                const engine::RectInt r{bg->rect.x + col * tw, bg->rect.y + row * th, tw, th};
                engine::GameObject* tile = engine::GameObject::Create("Tile", _background);
                tile->transform().SetLocalPosition(
                    {-bg->size().x / 2.f + static_cast<float>(col * tw) / bg->pixelsPerUnit,
                     bg->size().y / 2.f - static_cast<float>((row + 1) * th) / bg->pixelsPerUnit});
                tile->AddComponent<engine::SpriteRenderer>()->sprite =
                    engine::Sprites::FromRegion(bg->texture, r, settings);
            }
        _background->transform().SetLocalScale(id == 0 ? 1.1f : 1.15f);
    }
    void ShowMenu() {
        hud->gameObject()->SetActive(false);
        play->GameStatus = PlayController::Game_Status::START;
        menu->Open();
        RunSeconds(0.5f);
    }
    void ShowHud() {
        menu->Close();
        hud->Open();
        RunSeconds(0.5f);
    }
    void Shoot(const std::string& name, engine::SizeInt size = {720, 1280}) {
        picture_shots::RenderToPng(world, size, _dir + "/" + name + ".png");
    }

    engine::GameObject* _background = nullptr;
    std::string _dir;
};

TEST_F(PlayScreensShots, Menu) {
    ShowMenu();
    Shoot("screens_menu");
    Shoot("screens_menu_phone", {450, 800});
    Shoot("screens_menu_wide", {1280, 720});
    SetBackground(1);
    Shoot("screens_menu_dark");
    data().CurrentLevel = 12;
    play->SurvivalMode = true;
    menu->Open();
    RunSeconds(0.5f);
    Shoot("screens_menu_survival");
}

TEST_F(PlayScreensShots, MenuAfterTheFirstLoss) {
    data().CurrentLevel = 7;  // the mode switch shows
    data().Coin = 40;
    data().CoinUpgradeSpeed = 26.62f;
    data().CoinUpgradePower = 29.282f;
    play->Tutorial = true;
    ShowMenu();
    Shoot("screens_menu_hint");
    menu->StartAddCoinEffect(250);
    RunSeconds(0.45f);
    Shoot("screens_menu_coins");
    Shoot("screens_menu_coins_phone", {450, 800});
}

TEST_F(PlayScreensShots, Hud) {
    ShowMenu();
    menu->Close();
    hud->Open();
    RunSeconds(0.12f);
    Shoot("screens_swap");
    RunSeconds(0.4f);
    hud->SetLevel(4);
    hud->SetMaxBall(11);
    hud->UpdateProgress(3);
    RunSeconds(0.5f);
    Shoot("screens_hud");
    Shoot("screens_hud_phone", {450, 800});
    SetBackground(5);
    play->SurvivalMode = true;
    data().HighScore = 48210;
    hud->Open();
    hud->SetLevel(4);
    hud->AddScore(12345);
    RunSeconds(0.5f);
    Shoot("screens_hud_survival");
}

}  // namespace

// Renders the play field's effects to PNG files for looking at, when KESTRONY_ART_DIR names a
// folder; skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bosses/Boss.h"
#include "bosses/BossHit.h"
#include "effects/EffectController.h"
#include "engine/platform/OffscreenBackend.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/PlayStageFixture.h"

namespace {

class EffectShots : public PlayStageFixture {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("KESTRONY_ART_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "set KESTRONY_ART_DIR to write the effect pictures";
        _dir = dir;
        std::filesystem::create_directories(_dir);
        PlayStageFixture::SetUp();
    }
    void Shoot(const std::string& name, engine::SizeInt size = {720, 1280}) {
        auto backend = engine::OffscreenBackend::Create(size);
        ASSERT_NE(backend, nullptr);
        engine::RenderSystem& rs = world->System<engine::RenderSystem>();
        rs.SetTarget(backend.get());
        rs.Render();
        rs.SetTarget(nullptr);
        engine::Image img;
        ASSERT_TRUE(backend->ReadPixels(img));
        const std::string file = _dir + "/" + name + ".png";
        EXPECT_TRUE(engine::WritePng(file.c_str(), img)) << file;
    }
    EffectController& effects() { return *play->EffectController; }
    std::string _dir;
};

TEST_F(EffectShots, NumbersOnOverlappingBalls) {
    data().CurrentLevel = 98;
    Play();
    const struct {
        int size, hearth;
        engine::Vec2 at;
    } balls[] = {{3, 4521, {-1.2f, 1.2f}}, {2, 999, {-0.2f, 0.6f}},  {2, 1866, {0.9f, 1.4f}},
                 {1, 696, {1.6f, 0.3f}},   {1, 9999, {0.3f, -0.4f}}, {0, 169, {-1.6f, -0.2f}},
                 {3, 123456, {0.6f, 3.0f}}};
    for (const auto& b : balls) MakeBall(b.size, b.hearth, b.at)->Pause();
    play->PlayUI->SetLevel(99);  // "Lv 100"
    play->PlayUI->SetMaxBall(12);
    play->PlayUI->UpdateProgress(5);
    RunSeconds(0.6f);
    Shoot("effects_numbers");
    Shoot("effects_numbers_phone", {390, 844});
    play->PlayUI->SetLevel(998);  // the longest badge label of the campaign, "Lv 999"
    RunFrames(2);
    Shoot("effects_numbers_4x3", {600, 800});
}

TEST_F(EffectShots, BurstDropletsDustAndFlash) {
    Play();
    play->Canon->FireSpeed = 5.f;
    Ball* hit = MakeBall(3, 300, {-0.8f, 1.5f});
    Ball* landed = MakeBall(2, 40, {1.2f, -2.6f});
    Ball* burst = MakeBall(2, 80, {1.0f, 2.2f});
    hit->Pause();
    landed->Pause();
    burst->Pause();
    RunFrames(1);
    for (int i = 0; i < 3; ++i) effects().StartBleed(hit);
    effects().StartDustEffect(landed);
    effects().StartExploEffect(burst);
    field->Balls.pop_back();
    engine::Destroy(burst->gameObject());
    effects().StartPowerUpEff(play->Canon->transform().position());
    RunSeconds(0.15f);
    Shoot("effects_play");
    effects().StartRocketEff({-1.5f, -0.5f});
    RunSeconds(0.1f);
    Shoot("effects_rocket");
}

TEST_F(EffectShots, BossDamageNumber) {
    data().CurrentLevel = 4;
    play->StartGame();
    RunSeconds(3.f);
    ASSERT_TRUE(field->Boss);
    effects().StartTextBlood(1250, field->Boss.Get());
    RunSeconds(0.15f);
    effects().StartTextBlood(980, field->Boss.Get());
    effects().StartBleed(field->Boss->BossHit.Get());
    RunSeconds(0.1f);
    Shoot("effects_boss");
    Shoot("effects_boss_wide", {1280, 720});
}

}  // namespace

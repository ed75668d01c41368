// Renders every cannon and boss skeleton to PNG files for looking at, when KESTRONY_ART_DIR
// names a folder; skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "content/art/ArtCatalog.h"
#include "content/skeletons/Skeletons.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/OffscreenBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/PictureShots.h"

using namespace content::skeletons;
using namespace engine;

namespace {

class SkeletonShots : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!picture_shots::OpenFolder(_dir))
            GTEST_SKIP() << "set KESTRONY_ART_DIR to write the skeleton pictures";
        content::RegisterArt();
        RegisterSkeletons();
        _backend = OffscreenBackend::Create({720, 1280});
        ASSERT_NE(_backend, nullptr);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        _camera = cam->AddComponent<Camera>();
        _camera->backgroundColor = Color::FromBytes(120, 200, 255);
    }

    SkeletonAnimation* Place(const std::string& path, Vec2 at, float scale, const char* anim,
                             bool loop) {
        GameObject* go = GameObject::Create(path);
        go->transform().SetLocalPosition(at);
        go->transform().SetLocalScale(scale);
        SkeletonAnimation* a = go->AddComponent<SkeletonAnimation>();
        a->skeletonDataPath = path;
        a->animationState().SetAnimation(0, anim, loop);
        return a;
    }

    // Runs `seconds` of frames without drawing, then draws one frame and writes it.
    void Shoot(const std::string& name, float seconds) {
        _world.RunSeconds(seconds);
        RenderSystem& rs = _world.System<RenderSystem>();
        rs.SetTarget(_backend.get());
        rs.Render();
        rs.SetTarget(nullptr);
        Image img;
        ASSERT_TRUE(_backend->ReadPixels(img));
        const std::string file = _dir + "/" + name + ".png";
        EXPECT_TRUE(WritePng(file.c_str(), img)) << file;
    }

    World _world;
    std::unique_ptr<OffscreenBackend> _backend;
    Camera* _camera = nullptr;
    std::string _dir;
};

// Ten cannons in a 3 × 4 grid, their origins on each cell's floor line.
void Grid(const std::function<void(int, Vec2)>& place) {
    for (int id = 0; id < kCannonCount; ++id) {
        const int col = id % 3, row = id / 3;
        place(id, {-1.85f + 1.85f * col, 2.7f - 2.5f * row});
    }
}

TEST_F(SkeletonShots, CannonsIdle) {
    Grid([&](int id, Vec2 at) { Place(CannonSkeletonPath(id), at, 0.85f, kCannonIdle, true); });
    Shoot("skeleton_cannons_idle", 0.9f);
}

TEST_F(SkeletonShots, CannonsAtTheKickOfAShot) {
    Grid([&](int id, Vec2 at) { Place(CannonSkeletonPath(id), at, 0.85f, kCannonFire, true); });
    Shoot("skeleton_cannons_fire", 0.03f);
}

TEST_F(SkeletonShots, CannonCloseUps) {
    // Idle above, the kick of a shot below.
    _camera->orthographicSize = 2.6f;
    for (int id = 0; id < kCannonCount; ++id) {
        SkeletonAnimation* idle =
            Place(CannonSkeletonPath(id), {0.f, 0.15f}, 1.f, kCannonIdle, true);
        SkeletonAnimation* fire =
            Place(CannonSkeletonPath(id), {0.f, -2.55f}, 1.f, kCannonFire, true);
        Shoot("skeleton_cannon_" + std::to_string(id), 0.034f);
        Destroy(idle->gameObject());
        Destroy(fire->gameObject());
        _world.RunFrames(1);
    }
}

TEST_F(SkeletonShots, Bosses) {
    _camera->orthographicSize = 3.2f;
    struct Pose {
        const char* anim;
        float at;
        const char* name;
    } poses[] = {{kBossIdle, 0.6f, "idle"},
                 {kBossFire, 0.4f, "fire"},
                 {kBossDie, 0.1f, "die_flash"},
                 {kBossDie, 1.9f, "die"}};
    for (int id : kBossIds)
        for (const Pose& p : poses) {
            SkeletonAnimation* a = Place(BossSkeletonPath(id), {0.f, 0.f}, 1.f, p.anim, false);
            Shoot("skeleton_boss_" + std::to_string(id) + "_" + p.name, p.at);
            Destroy(a->gameObject());
            _world.RunFrames(1);
        }
}

}  // namespace

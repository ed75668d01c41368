// The backgrounds and the two boss templates.
//
// A background's origin is its ground line, so that the play control's per-background scales
// keep the ground under the floor; at scale 1 the picture covers the view exactly.
#include <array>
#include <string>

#include "bosses/BombBoss.h"
#include "bosses/Boss1.h"
#include "bosses/BossHit.h"
#include "content/art/ArtSizes.h"
#include "content/skeletons/SkeletonNames.h"
#include "content/templates/PhysicsLayers.h"
#include "content/templates/TemplateKit.h"
#include "content/templates/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/skeleton/SkeletonAnimation.h"

using engine::GameObject;

namespace content::templates {
namespace {

// A background's picture cut into a grid of tiles, made once per background: SDL's software
// renderer (screenshots, and windows without a graphics driver) draws a single large quad
// upscaled from the shared atlas with a stray line across it; quads this small draw clean.
// Each tile reaches kTileOverlap texels into its right and upper neighbours (with their own
// pixels), so the edges between tiles, which fall between screen pixels, never show a gap.
constexpr int kTileColumns = 4;
constexpr int kTileRows = 4;
constexpr int kTileOverlap = 2;
struct TileSet {
    std::array<const engine::Sprite*, kTileColumns * kTileRows> sprites{};
    // Where each column and row starts, in texels from the picture's left and top edges.
    std::array<int, kTileColumns> columnX{};
    std::array<int, kTileRows> rowY{};
    int width = 0, height = 0;
};

const TileSet* BackgroundTiles(int id) {
    static std::array<TileSet, kBackgroundCount> tiles{};
    static std::array<bool, kBackgroundCount> made{};
    if (id < 0 || id >= kBackgroundCount) return nullptr;
    TileSet& set = tiles[static_cast<size_t>(id)];
    if (!made[static_cast<size_t>(id)]) {
        made[static_cast<size_t>(id)] = true;
        const engine::Sprite* whole =
            engine::Sprites::Get("Images/Gameplay/Background/bg_" + std::to_string(id));
        if (!whole) return nullptr;
        // The tiles are drawn, never the whole picture: it is made here, not on a first draw.
        engine::Sprites::MakePicture(*whole);
        set.width = whole->rect.width;
        set.height = whole->rect.height;
        const int tw = set.width / kTileColumns, th = set.height / kTileRows;
        engine::SpriteSettings settings;
        settings.pivot = {0.f, 0.f};
        settings.pixelsPerUnit = whole->pixelsPerUnit;
        for (int col = 0; col < kTileColumns; ++col)
            set.columnX[static_cast<size_t>(col)] = col * tw;
        for (int row = 0; row < kTileRows; ++row) set.rowY[static_cast<size_t>(row)] = row * th;
        for (int row = 0; row < kTileRows; ++row)
            for (int col = 0; col < kTileColumns; ++col) {
                // The last column and row take what the division left over; every tile but
                // those of the top row and the right column reaches over its neighbours' edge.
                const int x = col * tw, y = row * th;
                int w = col == kTileColumns - 1 ? set.width - x : tw;
                int h = row == kTileRows - 1 ? set.height - y : th;
                if (col < kTileColumns - 1) w += kTileOverlap;
                const int up = row > 0 ? kTileOverlap : 0;
                set.sprites[static_cast<size_t>(row * kTileColumns + col)] =
                    engine::Sprites::FromRegion(
                        whole->texture, {whole->rect.x + x, whole->rect.y + y - up, w, h + up},
                        settings);
            }
    }
    return set.sprites[0] ? &set : nullptr;
}

void BuildBackground(GameObject& root, int id) {
    GameObject* picture = GameObject::Create("Picture", &root);
    // The picture's centre sits this far above its ground line.
    const float above =
        (art::kBackgroundHeight * 0.5f - (art::kBackgroundHeight - art::kBackgroundGroundY)) /
        art::kBackgroundPixelsPerUnit;
    picture->transform().SetLocalPosition({0.f, above});
    const TileSet* tiles = BackgroundTiles(id);
    if (!tiles) return;
    const float ppu = art::kBackgroundPixelsPerUnit;
    const float left = -static_cast<float>(tiles->width) * 0.5f / ppu;
    const float top = static_cast<float>(tiles->height) * 0.5f / ppu;
    for (int row = 0; row < kTileRows; ++row) {
        // A tile's pivot is its lower left corner: the bottom of its own rows.
        const int bottom =
            row + 1 < kTileRows ? tiles->rowY[static_cast<size_t>(row + 1)] : tiles->height;
        const float y = top - static_cast<float>(bottom) / ppu;
        for (int col = 0; col < kTileColumns; ++col) {
            const float x =
                left + static_cast<float>(tiles->columnX[static_cast<size_t>(col)]) / ppu;
            GameObject* go = GameObject::Create("Tile", picture);
            go->transform().SetLocalPosition({x, y});
            auto* renderer = go->AddComponent<engine::SpriteRenderer>();
            renderer->sprite = tiles->sprites[static_cast<size_t>(row * kTileColumns + col)];
            renderer->sortingOrder = kOrderBackground;
        }
    }
}

// The boss stands in the upper half of the field; the play field scales its root by the
// cannon's scale (about 0.4), which the picture's own scale makes up for. Kind 0 (skeleton 1,
// the flyer) hovers in place, attacks and throws balls; kind 1 (skeleton 2, the one-eyed walker)
// also moves between the walls, drops bombs and has the eye glow.
void BuildBoss(GameObject& root, int kind) {
    constexpr float kVisualScale = 2.4f;
    root.transform().SetLocalPosition({0.f, 1.6f});
    root.tag = "boss";
    const int skeletonId = skeletons::kBossIds[kind];
    const bool moves = skeletonId == skeletons::kBossWithEye;
    Boss* boss = moves ? root.AddComponent<Boss1>() : root.AddComponent<Boss>();
    boss->IdleName = skeletons::kBossIdle;
    boss->FireName = skeletons::kBossFire;
    boss->DieName = skeletons::kBossDie;

    // One body for the whole boss: it floats (no gravity) and, once pushed, slides from wall
    // to wall without losing speed; bullets meet its hit area because the body is dynamic.
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0.f);
    body->SetFreezeRotation(true);
    body->SetDrag(0.f);
    // The push of 130 at landing gives it about 1.3 units a second.
    body->SetMass(2.f);
    boss->Body = body;

    GameObject* visual = GameObject::Create("Skeleton", &root);
    visual->transform().SetLocalScale(kVisualScale);
    auto* skeleton = visual->AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonDataPath = skeletons::BossSkeletonPath(skeletonId);
    skeleton->startingAnimation = skeletons::kBossIdle;
    skeleton->sortingOrder = kOrderBoss;
    boss->Skeleton = skeleton;

    GameObject* hitArea = GameObject::Create("BossHit", &root);
    hitArea->tag = "bosshit";
    hitArea->layer = layers::kBossHit;
    auto* area = hitArea->AddComponent<engine::BoxCollider2D>();
    area->SetSize({2.f * kVisualScale, 1.8f * kVisualScale});
    area->SetTrigger(true);
    auto* hit = hitArea->AddComponent<BossHit>();
    hit->Boss = boss;
    hit->BloodColor =
        moves ? engine::Color::FromBytes(80, 200, 255) : engine::Color::FromBytes(255, 70, 90);
    boss->BossHit = hit;

    // Thrown balls leave from the mouth, a little below the middle of the body.
    GameObject* mouth = GameObject::Create("BallPosition", &root);
    mouth->transform().SetLocalPosition({0.f, -0.5f * kVisualScale});
    boss->BallPosition = mouth;

    if (!moves) return;
    auto* walker = static_cast<Boss1*>(boss);
    // The side bumpers keep the walker between the walls (they meet nothing else). They reach
    // as far as its open claws (1.9 skeleton units from the middle), so it turns before any
    // part of it leaves the screen.
    constexpr float kClawReach = 1.9f;
    GameObject* bumper = GameObject::Create("Bumper", &root);
    bumper->layer = layers::kBossBody;
    auto* solid = bumper->AddComponent<engine::BoxCollider2D>();
    solid->SetSize({2.f * kClawReach * kVisualScale, 0.4f});
    solid->SetFriction(0.f);
    solid->SetBounciness(1.f);
    solid->SetBounceThreshold(0.f);

    GameObject* emitter = GameObject::Create("BombEmitter", &root);
    emitter->transform().SetLocalPosition({0.f, -0.95f * kVisualScale});
    walker->BombEmitter = emitter;
    walker->BoomBossPrefab = engine::Resources::Load<engine::Prefab>(kBombBoss);

    GameObject* glow = GameObject::Create("EyeGlow", visual);
    auto* glowPicture = glow->AddComponent<engine::SpriteRenderer>();
    glowPicture->sprite = engine::Sprites::Get("Images/Gameplay/Boss/eye_glow");
    glowPicture->sortingOrder = kOrderBoss + 1;
    glowPicture->color = engine::Color{1.f, 1.f, 1.f, 0.f};
    walker->EyeGlow = glowPicture;
}

// The bomb: falls under gravity, bounces a little on the floor and explodes where it lands.
void BuildBomb(GameObject& root) {
    root.tag = "bomb";
    root.layer = layers::kBomb;
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0.8f);
    body->SetMass(0.5f);
    auto* collider = root.AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.62f);
    collider->SetBounciness(0.35f);
    // Drawn twice its picture's size so that it reads on a phone next to the balls.
    GameObject* picture = GameObject::Create("Picture", &root);
    picture->transform().SetLocalScale(2.f);
    auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprites::Get("Images/Gameplay/Boss/bomb");
    sprite->sortingOrder = kOrderBall - 1;
    auto* bomb = root.AddComponent<BombBoss>();
    bomb->SpriteRenderer = sprite;
    GameObject* burst = GameObject::Create("BombEff", &root);
    burst->transform().SetLocalPosition({0.f, -0.3f});
    bomb->BombEff = burst;
    if (engine::Resources::Has<engine::Prefab>(kBombExplosion))
        bomb->BombEffect = engine::Resources::Load<engine::Prefab>(kBombExplosion);
}

}  // namespace

void RegisterSceneryTemplates() {
    for (int id = 0; id < kBackgroundCount; ++id)
        RegisterTemplate(BackgroundPath(id), "Background_" + std::to_string(id),
                         [id](GameObject& root) { BuildBackground(root, id); });
    for (int kind = 0; kind < kBossCount; ++kind)
        RegisterTemplate(BossPath(kind), "Boss_" + std::to_string(kind),
                         [kind](GameObject& root) { BuildBoss(root, kind); });
    RegisterTemplate(kBombBoss, "BombBoss", BuildBomb);
}

}  // namespace content::templates

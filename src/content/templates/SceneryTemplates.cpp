// The backgrounds and the two boss templates.
//
// A background's origin is its ground line, so that the play control's per-background scales
// keep the ground under the floor; at scale 1 the picture covers the view exactly.
#include <array>
#include <string>

#include "bosses/Boss.h"
#include "bosses/BossHit.h"
#include "content/art/ArtSizes.h"
#include "content/skeletons/SkeletonNames.h"
#include "content/templates/PhysicsLayers.h"
#include "content/templates/TemplateKit.h"
#include "content/templates/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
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
constexpr int kTileColumns = 4;
constexpr int kTileRows = 4;
using TileSet = std::array<const engine::Sprite*, kTileColumns * kTileRows>;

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
        const int tw = whole->rect.width / kTileColumns, th = whole->rect.height / kTileRows;
        engine::SpriteSettings settings;
        settings.pivot = {0.f, 0.f};
        settings.pixelsPerUnit = whole->pixelsPerUnit;
        for (int row = 0; row < kTileRows; ++row)
            for (int col = 0; col < kTileColumns; ++col) {
                // The last column and row take what the division left over.
                const int w = col == kTileColumns - 1 ? whole->rect.width - col * tw : tw;
                const int h = row == kTileRows - 1 ? whole->rect.height - row * th : th;
                set[static_cast<size_t>(row * kTileColumns + col)] = engine::Sprites::FromRegion(
                    whole->texture, {whole->rect.x + col * tw, whole->rect.y + row * th, w, h},
                    settings);
            }
    }
    return set[0] ? &set : nullptr;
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
    const float left = -art::kBackgroundWidth * 0.5f / ppu;
    const float top = art::kBackgroundHeight * 0.5f / ppu;
    float y = top;
    for (int row = 0; row < kTileRows; ++row) {
        const engine::Sprite* first = (*tiles)[static_cast<size_t>(row * kTileColumns)];
        y -= static_cast<float>(first->rect.height) / ppu;
        float x = left;
        for (int col = 0; col < kTileColumns; ++col) {
            const engine::Sprite* tile = (*tiles)[static_cast<size_t>(row * kTileColumns + col)];
            GameObject* go = GameObject::Create("Tile", picture);
            go->transform().SetLocalPosition({x, y});
            auto* renderer = go->AddComponent<engine::SpriteRenderer>();
            renderer->sprite = tile;
            renderer->sortingOrder = kOrderBackground;
            x += static_cast<float>(tile->rect.width) / ppu;
        }
    }
}

// The boss stands in the upper half of the field; the play field scales its root by the
// cannon's scale (about 0.4), which the picture's own scale makes up for.
void BuildBoss(GameObject& root, int kind) {
    constexpr float kVisualScale = 2.4f;
    root.transform().SetLocalPosition({0.f, 1.6f});
    auto* boss = root.AddComponent<Boss>();

    GameObject* visual = GameObject::Create("Skeleton", &root);
    visual->transform().SetLocalScale(kVisualScale);
    auto* skeleton = visual->AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonDataPath = skeletons::BossSkeletonPath(skeletons::kBossIds[kind]);
    skeleton->startingAnimation = skeletons::kBossIdle;
    skeleton->sortingOrder = kOrderBoss;

    GameObject* hitArea = GameObject::Create("BossHit", &root);
    hitArea->tag = "bosshit";
    hitArea->layer = layers::kBossHit;
    // Bullets meet dynamic bodies only; this one floats where the boss puts it.
    auto* body = hitArea->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0.f);
    body->SetFreezeRotation(true);
    auto* area = hitArea->AddComponent<engine::BoxCollider2D>();
    area->SetSize({2.f * kVisualScale, 1.8f * kVisualScale});
    area->SetTrigger(true);
    auto* hit = hitArea->AddComponent<BossHit>();
    hit->Boss = boss;
    boss->BossHit = hit;
}

}  // namespace

void RegisterSceneryTemplates() {
    for (int id = 0; id < kBackgroundCount; ++id)
        RegisterTemplate(BackgroundPath(id), "Background_" + std::to_string(id),
                         [id](GameObject& root) { BuildBackground(root, id); });
    for (int kind = 0; kind < kBossCount; ++kind)
        RegisterTemplate(BossPath(kind), "Boss_" + std::to_string(kind),
                         [kind](GameObject& root) { BuildBoss(root, kind); });
}

}  // namespace content::templates

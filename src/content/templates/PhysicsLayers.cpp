#include "content/templates/PhysicsLayers.h"

#include <initializer_list>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"

namespace content::layers {

void RegisterPhysicsLayers() {
    using engine::LayerMask;
    using engine::Physics2D;
    LayerMask::SetLayerName(kGround, "Ground");
    LayerMask::SetLayerName(kBall, "Ball");
    LayerMask::SetLayerName(kCoin, "Coin");
    LayerMask::SetLayerName(kBullet, "Bullet");
    LayerMask::SetLayerName(kCanon, "Canon");
    LayerMask::SetLayerName(kBossHit, "BossHit");
    LayerMask::SetLayerName(kBomb, "Bomb");
    LayerMask::SetLayerName(kBossBody, "BossBody");

    const int game[] = {kGround, kBall, kCoin, kBullet, kCanon, kBossHit, kBomb, kBossBody};
    for (int a : game)
        for (int b : game) Physics2D::IgnoreLayerCollision(a, b, true);
    auto touch = [](int a, std::initializer_list<int> others) {
        for (int b : others) Physics2D::IgnoreLayerCollision(a, b, false);
    };
    touch(kGround, {kBall, kCoin, kBomb});
    touch(kCoin, {kCoin, kCanon});
    touch(kBullet, {kBall, kBossHit});
    touch(kCanon, {kBall, kCoin, kBomb});
    touch(kBossBody, {kGround});
}

}  // namespace content::layers

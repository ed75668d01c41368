#include "shop/BulletUI.h"

#include "app/TavikPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void BulletUI::FixedUpdate() {
    engine::Transform& t = transform();
    t.SetLocalPosition(t.localPosition() + _bulletVelocity * engine::Time::deltaTime);
    if (t.localPosition().y > kTop) TavikPool::Despawn(gameObject());
}

#include "shop/RocketPluginUI.h"

#include "app/TavikPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "shop/CanonItem.h"

void RocketPluginUI::OnEnable() { _time = 0.84f; }

void RocketPluginUI::Update() {
    _time += engine::Time::deltaTime;
    if (_time < _timeSpawn) return;
    _time = 0.f;
    if (RocketLEmitter) SpawnRocket(RocketLEmitter->position());
    if (RocketREmitter) SpawnRocket(RocketREmitter->position());
}

void RocketPluginUI::SpawnRocket(engine::Vec2 position) {
    if (!RocketBulletUI || !CanonItem) return;
    engine::Transform* parent = CanonItem->transform().parent();
    if (parent) parent = parent->parent();
    if (parent) parent = parent->parent();
    if (!parent) return;
    engine::GameObject* go = TavikPool::Spawn(RocketBulletUI, parent->gameObject());
    if (go) go->transform().SetPosition(position);
}

#include "weapons/RocketPlugin.h"

#include "app/TavikPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "weapons/Canon.h"
#include "weapons/RocketBullet.h"

void RocketPlugin::SetVisible(bool visible) {
    if (visible) _time = 0.84f;
    CanonPlugin::SetVisible(visible);
}

void RocketPlugin::Update() {
    _time += engine::Time::deltaTime;
    if (_time < _timeSpawn) return;
    _time = 0.f;
    if (RocketLEmitter) SpawnRocket(RocketLEmitter->position());
    if (RocketREmitter) SpawnRocket(RocketREmitter->position());
}

void RocketPlugin::SpawnRocket(engine::Vec2 position) {
    if (!RocketBullet || !Canon || !Canon->PlayController || !Canon->PlayController->FrameGame)
        return;
    FrameGame& field = *Canon->PlayController->FrameGame;
    engine::GameObject* go = TavikPool::Spawn(RocketBullet, field.gameObject());
    ::RocketBullet* rocket = go ? go->GetComponent<::RocketBullet>() : nullptr;
    if (!rocket) return;
    go->transform().SetLocalScale(Canon->transform().localScale().x);
    go->transform().SetPosition(position);
    rocket->SetInfo(position, field.VertExtent, Canon->FirePower * Canon->MaxSpeed);
}

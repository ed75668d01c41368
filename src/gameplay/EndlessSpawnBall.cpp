#include "gameplay/EndlessSpawnBall.h"

#include <algorithm>
#include <cmath>

#include "data/Preference.h"
#include "engine/util/Random.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"

namespace {
// Hit points far past any real run still make a valid integer range.
int ToHitPoints(float value) { return static_cast<int>(std::clamp(value, 0.f, 2.0e9f)); }
}  // namespace

void EndlessSpawnBall::Spawn() {
    StopAllCoroutines();
    _difficultNumber = 8;
    Number = 1.5f;
    StartCoroutine(Spawning());
    StartCoroutine(Difficulty());
    const float p = Preference::Instance().DataGame.FirePower;
    SpawnBallFromSpawner(p, p * 1.5f);
}

void EndlessSpawnBall::SpawnBallFromSpawner(float min, float max) {
    FrameGame* field = PlayController ? PlayController->FrameGame.Get() : nullptr;
    if (!field) return;
    const int size = engine::Random::Range(0, 4);
    field->SpawnBall(ToHitPoints(min), ToHitPoints(max), size);
}

float EndlessSpawnBall::MultiplierStep(float x) {
    if (x <= 10.f) return 0.4f;
    if (x <= 80.f) return 0.3f;
    if (x <= 200.f) return 0.2f;
    return 0.1f;
}

void EndlessSpawnBall::SpawnPass() {
    ::PlayController* pc = PlayController.Get();
    FrameGame* field = pc ? pc->FrameGame.Get() : nullptr;
    if (!field || pc->GameStatus != PlayController::Game_Status::PLAYING) return;
    if (static_cast<int>(field->Balls.size()) > _difficultNumber) return;
    const DataGame& data = Preference::Instance().DataGame;
    const float p = data.FirePower;
    const float s = static_cast<float>(data.FireSpeed);
    SpawnBallFromSpawner(p * 2.f, Number * p * s);
}

void EndlessSpawnBall::DifficultyPass() {
    const DataGame& data = Preference::Instance().DataGame;
    Number += MultiplierStep(data.FirePower * static_cast<float>(data.FireSpeed));
}

engine::Routine EndlessSpawnBall::Spawning() {
    for (;;) {
        co_await engine::Wait(2.5f);
        SpawnPass();
    }
}

engine::Routine EndlessSpawnBall::Difficulty() {
    for (;;) {
        co_await engine::Wait(10.f);
        DifficultyPass();
    }
}

#include "gameplay/BallsManager.h"

#include <algorithm>
#include <cmath>

#include "data/Preference.h"
#include "data/Saturating.h"
#include "engine/util/Random.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"

void BallsManager::Start() { _difficultNumber = 8; }
void BallsManager::OnDisable() { CurrentBall = 0; }
void BallsManager::OnDestroy() { CurrentBall = 0; }

void BallsManager::Spawn() {
    CurrentBallIndex = 0;
    SetLevelStats();
    StopAllCoroutines();
    StartCoroutine(SpawnPasses());
}

void BallsManager::SetLevelStats() {
    const DataGame& data = Preference::Instance().DataGame;
    const int level = data.CurrentLevel;
    _currentDamage = data.FirePower;
    _currentBulletPerSecond = data.FireSpeed;
    _currentLevel = level + 1;
    waitTime = level == 0 ? 2.5f : (level == 1 ? 3.f : 3.5f);
    const int n = std::min((level + 1) % 10 + 5, 20);
    _normalSpawnBall.assign(static_cast<size_t>(n), 0);
    int total = 0;
    for (int i = 0; i < n; ++i) {
        int weight;
        if (i % 2 == 0)
            weight = _smallBallNumber[engine::Random::Range(0, 2)];
        else
            weight = _currentLevel <= 3 ? _bigBallNumber[0]
                                        : _bigBallNumber[engine::Random::Range(0, 2)];
        _normalSpawnBall[static_cast<size_t>(i)] = weight;
        total += weight;
    }
    TotalBallInLevel = total;
    CurrentBall = 0;
    NumberOfBallToSpawn = n;
}

void BallsManager::UpdateFactor() {
    const float d = _currentDamage;
    const float s = static_cast<float>(_currentBulletPerSecond);
    const float v = static_cast<float>(_currentLevel);
    _t1 = d * (s - 1.f) * 10.f / v;
    if (_t1 >= v) {
        if (_t1 >= 2.f)
            _t2 = 1.55f;
        else if (_t1 >= 1.f)
            _t2 = engine::Random::Range(1.55f, 1.6f);
    } else {
        if (_t1 <= 0.5f)
            _t2 = engine::Random::Range(1.6f, 1.62f);
        else if (_t1 < 1.f)
            _t2 = engine::Random::Range(1.62f, 1.65f);
    }
    // The first balls of a level, and the first levels, are softer.
    if (_currentLevel <= 5)
        _t2 = 1.2f;
    else if (CurrentBall <= 10)
        _t2 = 1.3f;
}

int BallsManager::MaxHearth() const {
    const float d = _currentDamage;
    const float v = static_cast<float>(_currentLevel);
    const float s = static_cast<float>(_currentBulletPerSecond);
    const int scaled = Saturating::TruncateToInt(_t2 * std::max(std::sqrt(d - 1.f) + 0.1f, 0.5f) *
                                                 3.f * std::sqrt(v * s));
    const int64_t level = _currentLevel;
    return Saturating::ToInt(static_cast<int64_t>(scaled) + level * level / 3);
}

engine::Routine BallsManager::SpawnPasses() {
    for (;;) {
        UpdateFactor();
        co_await engine::Wait(CurrentBallIndex == 0 ? 1.5f : waitTime);
        const ::PlayController* pc = PlayController.Get();
        const FrameGame* field = pc ? pc->FrameGame.Get() : nullptr;
        if (field && static_cast<int>(field->Balls.size()) < _difficultNumber &&
            pc->GameStatus == PlayController::Game_Status::PLAYING &&
            CurrentBallIndex < static_cast<int>(_normalSpawnBall.size())) {
            SpawnFormSpawner(_currentLevel, MaxHearth(),
                             _normalSpawnBall[static_cast<size_t>(CurrentBallIndex)]);
            CurrentBallIndex += 1;
        }
        if (CurrentBallIndex > NumberOfBallToSpawn - 1) co_return;
    }
}

void BallsManager::SpawnFormSpawner(int min, int max, int size) {
    int sizeClass = 0;
    if (size == 3) {
        sizeClass = 1;
    } else if (size == 7) {
        sizeClass = 2;
        if (_currentLevel == 1)
            max = 2;
        else if (_currentLevel == 2)
            max = 4;
    } else if (size == 15) {
        sizeClass = 3;
    }
    ::PlayController* pc = PlayController.Get();
    if (pc && pc->FrameGame) pc->FrameGame->SpawnBall(min, max, sizeClass);
}

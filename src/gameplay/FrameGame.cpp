#include "gameplay/FrameGame.h"

#include <algorithm>
#include <cmath>

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "bosses/BombBoss.h"
#include "bosses/Boss.h"
#include "bosses/BossHit.h"
#include "data/DATA_RESOURCES.h"
#include "data/Preference.h"
#include "data/Saturating.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "gameplay/Ball.h"
#include "gameplay/BallsManager.h"
#include "gameplay/Coin.h"
#include "gameplay/PlayController.h"
#include "screens/PlayUI.h"
#include "weapons/Canon.h"

using engine::Vec2;
using Status = PlayController::Game_Status;
namespace Tweens = engine::Tweens;

float FrameGame::VisibleHalfWidth() {
    const engine::Camera* camera = engine::Camera::main();
    const float v = camera ? camera->orthographicSize : 5.f;
    return engine::Screen::height > 0 ? v * static_cast<float>(engine::Screen::width) /
                                            static_cast<float>(engine::Screen::height)
                                      : v;
}

void FrameGame::Awake() {
    Balls.reserve(64);
    Coins.reserve(64);
    BombBosss.reserve(16);
    FitToScreen();
}

void FrameGame::Update() {
    if (engine::Screen::width != _fittedWidth || engine::Screen::height != _fittedHeight)
        FitToScreen();
}

void FrameGame::FitToScreen() {
    _fittedWidth = engine::Screen::width;
    _fittedHeight = engine::Screen::height;
    const engine::Camera* camera = engine::Camera::main();
    VertExtent = camera ? camera->orthographicSize : 5.f;
    HorzExtent = VisibleHalfWidth();
    InitFrame();
    // A narrower field would leave balls and coins beyond its walls, out of sight and reach.
    auto keepInside = [this](engine::Transform& t, float radius) {
        const Vec2 p = t.position();
        const float limit = std::max(0.f, HorzExtent - radius);
        const float x = std::clamp(p.x, -limit, limit);
        if (x != p.x) t.SetPosition({x, p.y});
    };
    for (const engine::Ref<Ball>& ball : Balls)
        if (ball) keepInside(ball->transform(), ball->WorldRadius());
    for (const engine::Ref<Coin>& coin : Coins)
        if (coin) keepInside(coin->transform(), 0.f);
}

void FrameGame::InitFrame() {
    if (Ground) Ground->SetSize({2.f * HorzExtent, Ground->size().y});
    auto fitWall = [this](engine::BoxCollider2D* wall, float side) {
        if (!wall) return;
        const float width = wall->size().x;
        wall->SetSize({width, 2.f * VertExtent});
        engine::Transform& t = wall->transform();
        t.SetPosition({side * (HorzExtent + width * 0.5f), t.position().y});
    };
    fitWall(LeftFrame.Get(), -1.f);
    fitWall(RightFrame.Get(), 1.f);
}

Ball* FrameGame::MakeBall() {
    Ball* ball = InstantiatePrefab<Ball>(DATA_RESOURCES::PREFAB::BALL);
    if (ball) ball->transform().SetParent(&transform(), true);
    return ball;
}

static bool IsPlaying(const PlayController* pc) { return pc && pc->GameStatus == Status::PLAYING; }

void FrameGame::SpawnBall(int minHP, int maxHP, int level) {
    Ball* ball = MakeBall();
    if (!ball) return;
    const bool right = engine::Random::Range(0, 2) == 1;
    const float y = engine::Random::Range(VertExtent * 0.5f, VertExtent * 4.f / 5.f);
    const DataGame& data = Preference::Instance().DataGame;
    if (!(PlayController && PlayController->SurvivalMode)) {
        const int lose = data.NumLose;
        const float factor = lose >= 25   ? 0.5f
                             : lose >= 20 ? 0.7f
                             : lose >= 15 ? 0.8f
                             : lose >= 10 ? 0.9f
                                          : 1.f;
        if (factor < 1.f) maxHP = static_cast<int>(static_cast<float>(maxHP) * factor);
    }
    // A discounted cap below the floor of the range draws the floor.
    const int hearth = maxHP <= minHP ? minHP : engine::Random::Range(minHP, maxHP);
    const float x = right ? HorzExtent : -HorzExtent;
    ball->InitBall(this, {x, y}, !right, right ? 2.f * HorzExtent / 3.f : -2.f * HorzExtent / 3.f,
                   level, hearth);
    if (PlayController && PlayController->BallsManager)
        ball->IndexBall = PlayController->BallsManager->CurrentBallIndex;
    Balls.emplace_back(ball);
    ::BallsManager::CurrentBall += 1;
    if (!IsPlaying(PlayController.Get())) ball->Pause();
}

void FrameGame::SpawnBallBoss(int HP, int level, Vec2 position) {
    Ball* ball = MakeBall();
    if (!ball) return;
    Balls.emplace_back(ball);
    ball->InitBall(this, level, HP);
    ball->StartRig();
    ball->transform().SetPosition(position);
    if (ball->Rigidbody2D)
        ball->Rigidbody2D->AddForce({static_cast<float>(engine::Random::Range(-120, -70)),
                                     static_cast<float>(engine::Random::Range(150, 200))});
    const Vec2 scale = ball->transform().localScale();
    ball->transform().SetLocalScale(0.f);
    if (engine::SpriteRenderer* picture = ball->SpriteRenderer) {
        const engine::Color color = picture->color;
        if (Boss && Boss->BossHit) picture->color = Boss->BossHit->BloodColor;
        Tweens::To([picture] { return picture->color; },
                   [picture](engine::Color c) { picture->color = c; }, color, 0.5f)
            .SetTarget(ball->gameObject());
    }
    Tweens::Scale(ball->transform(), scale, 0.3f);
    ::BallsManager::CurrentBall += 1;
    if (!IsPlaying(PlayController.Get())) ball->Pause();
}

void FrameGame::Remove(Ball* ball) {
    auto it = std::find_if(Balls.begin(), Balls.end(),
                           [ball](const engine::Ref<Ball>& b) { return b.Get() == ball; });
    if (it != Balls.end()) Balls.erase(it);
}

void FrameGame::SplitBall(Ball* ball, Vec2 position) {
    // The first report disables the collider; later reports for the same ball change nothing.
    if (!ball || !ball->CircleCollider2D || !ball->CircleCollider2D->enabled()) return;
    ::PlayController* pc = PlayController.Get();
    if (ball->Size > 0) {
        const int hearth =
            static_cast<int>(std::nearbyint(static_cast<float>(ball->OrigilHearth) * 0.5f));
        for (int i = 0; i < 2; ++i) {
            Ball* child = MakeBall();
            if (!child) break;
            child->InitBall(this, ball->Size - 1, hearth);
            child->StartRig();
            const float w = child->WorldRadius();
            float x = position.x;
            if (x < -HorzExtent + w) x = -HorzExtent + w;
            if (x > HorzExtent - w) x = HorzExtent - w;
            child->transform().SetPosition({x, position.y});
            const int fx =
                i == 0 ? engine::Random::Range(-120, -70) : engine::Random::Range(70, 120);
            const int fy = engine::Random::Range(150, 200);
            if (child->Rigidbody2D)
                child->Rigidbody2D->AddForce({static_cast<float>(fx), static_cast<float>(fy)});
            Balls.emplace_back(child);
            if (!IsPlaying(pc)) child->Pause();
        }
        ::BallsManager::CurrentBall += 2;
    } else {
        SpawnCoin(ball->transform().position());
    }

    if (pc && pc->PlayUI) {
        if (pc->SurvivalMode)
            pc->PlayUI->AddScore(2);
        else if (!pc->BossFighting)
            pc->PlayUI->UpdateProgress(::BallsManager::CurrentBall);
    }
    if (pc && pc->EffectController) pc->EffectController->StartExploEffect(ball);
    ball->CircleCollider2D->SetEnabled(false);
    engine::Destroy(ball->gameObject());
    Remove(ball);

    Saturating::Raise(Preference::Instance().DataGame.NumBallShoot);
    if (GameController::AudioController) {
        GameController::AudioController->PlayVibrate();
        GameController::AudioController->PlayOneShot(DATA_RESOURCES::AUDIO::BALL_BREAK1);
    }

    if (pc && !pc->SurvivalMode && !pc->BossFighting && pc->BallsManager &&
        pc->BallsManager->CurrentBallIndex >= pc->BallsManager->NumberOfBallToSpawn &&
        Balls.empty()) {
        pc->NextLevel();
        engine::Log::Info("GooglePlayServiceManager Record level");
    }
}

void FrameGame::SpawnCoin(Vec2 position) {
    Coin* coin = InstantiatePrefab<Coin>(DATA_RESOURCES::PREFAB::COIN);
    if (!coin) return;
    coin->transform().SetParent(&transform(), true);
    Coins.emplace_back(coin);
    coin->InitCoin(Preference::Instance().DataGame.CoinDrop(), position, HorzExtent / 18.f, this);
}

void FrameGame::CreateBoss() {
    ::PlayController* pc = PlayController.Get();
    if (!pc || pc->BossPrefabs.size() < 2) return;
    const DataGame& data = Preference::Instance().DataGame;
    const int level = data.CurrentLevel + 1;
    const engine::Prefab* prefab = pc->BossPrefabs[(level / 5) % 2 == 0 ? 1 : 0];
    if (!prefab) return;
    engine::GameObject* copy = prefab->Instantiate();
    Boss = copy->GetComponent<::Boss>();
    const float L = static_cast<float>(level);
    const float S = static_cast<float>(data.FireSpeed);
    const float P = data.FirePower;
    const float hearth = level == 5 ? (std::sqrt(L * S) + L * L) * 8.f
                                    : (std::sqrt(L * S) * std::sqrt(P) + L * L) * 14.f;
    engine::Transform& t = copy->transform();
    const Vec2 p = t.position();
    t.SetPosition({p.x, p.y + 3.f});
    if (pc->Canon) t.SetLocalScale(pc->Canon->_canonScale);
    if (Boss) Boss->SetOrigilHearth(hearth);
    t.SetParent(&transform(), false);
    if (GameController::AudioController)
        GameController::AudioController->PlayOneShot(DATA_RESOURCES::AUDIO::BOSS);
    engine::Ref<::Boss> boss = Boss;
    Tweens::MoveY(t, p.y, 1.f).SetEase(engine::Ease::OutBounce).OnComplete([boss] {
        if (boss) boss->StartMove();
    });
    if (Boss) {
        if (data.CurrentLevel == 4) {
            Boss->TimeFire = 2.f;
            Boss->TimeSpawnBall = 5.f;
        } else if (data.CurrentLevel == 9) {
            Boss->TimeFire = 1.5f;
            Boss->TimeSpawnBall = 4.f;
        } else {
            Boss->TimeFire = 1.5f;
            Boss->TimeSpawnBall = 3.5f;
        }
    }
}

void FrameGame::EndBoss() {
    ::PlayController* pc = PlayController.Get();
    for (const engine::Ref<Ball>& ball : Balls) {
        if (!ball) continue;
        if (pc && pc->EffectController) pc->EffectController->StartExploEffect(ball.Get());
        engine::Destroy(ball->gameObject());
    }
    Balls.clear();
    ClearBombs();
    Saturating::Raise(Preference::Instance().DataGame.NumBossKill);
    if (pc) pc->NextLevel();
}

void FrameGame::ClearBombs() {
    // Bombs go back to their pool (each takes itself off the list).
    std::vector<engine::Ref<BombBoss>> bombs;
    bombs.swap(BombBosss);
    for (const engine::Ref<BombBoss>& bomb : bombs)
        if (bomb && bomb->gameObject()->activeSelf()) bomb->Despawwn();
    bombs.clear();
    bombs.swap(BombBosss);
    BombBosss.clear();
}

void FrameGame::ReSet() {
    for (const engine::Ref<Coin>& coin : Coins)
        if (coin) engine::Destroy(coin->gameObject());
    Coins.clear();
    ClearBombs();
    if (Boss) engine::Destroy(Boss->gameObject());
    Boss.Reset();
}

#pragma once
#include <vector>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"

namespace engine {
class BoxCollider2D;
}

class Ball;
class Coin;
class Boss;
class BombBoss;
class PlayController;

// The play field: floor and side walls fitted to the screen, and the owner of every ball, coin,
// bomb and the boss of the current run. Makes balls at the walls, splits burst balls, counts
// them towards the level's progress and clears a normal level when its last ball bursts.
class FrameGame : public BaseController {
  public:
    // Set in the stage layout: the floor (tag "ground") and the side walls.
    engine::Ref<engine::BoxCollider2D> Ground;
    engine::Ref<engine::BoxCollider2D> LeftFrame;
    engine::Ref<engine::BoxCollider2D> RightFrame;
    engine::Ref<::PlayController> PlayController;

    // Half the visible height and width, world units.
    float VertExtent = 5.f;
    float HorzExtent = 2.8125f;

    std::vector<engine::Ref<Ball>> Balls;
    std::vector<engine::Ref<Coin>> Coins;
    engine::Ref<::Boss> Boss;
    std::vector<engine::Ref<BombBoss>> BombBosss;

    // A new ball of size class `level` slides in from a random side wall.
    void SpawnBall(int minHP, int maxHP, int level);
    // A ball thrown by the boss comes out at `position`.
    void SpawnBallBoss(int HP, int level, engine::Vec2 position);
    // Bursts `ball` into two smaller balls or a coin (a second report for the same ball is
    // ignored).
    void SplitBall(Ball* ball, engine::Vec2 position);
    void SpawnCoin(engine::Vec2 position);
    void CreateBoss();
    void EndBoss();
    // Removes coins, bombs and the boss (balls are left to the play control).
    void ReSet();
    void InitFrame();

    void Awake() override;

  private:
    Ball* MakeBall();
    void Remove(Ball* ball);
};

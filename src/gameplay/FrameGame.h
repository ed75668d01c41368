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
//
// The field is as high as the camera shows (2 V) and as wide as the screen's shape makes it
// (2 H, H = V × width / height): narrower on tall phones, wider on tablets. When the screen
// changes shape (a resized window, a turned phone) the field fits itself again.
class FrameGame : public BaseController {
  public:
    // Set in the stage layout: the floor (tag "ground") and the side walls.
    engine::Ref<engine::BoxCollider2D> Ground;
    engine::Ref<engine::BoxCollider2D> LeftFrame;
    engine::Ref<engine::BoxCollider2D> RightFrame;
    engine::Ref<::PlayController> PlayController;

    // Half the visible height and width, world units (set from the screen when the field is
    // made, and again whenever the screen changes shape).
    float VertExtent = 5.f;
    float HorzExtent = 0.f;

    // Half the width the main camera shows now, world units: its half-height × the screen's
    // width / height (for whoever has no field to ask).
    static float VisibleHalfWidth();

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
    // Public so that the world can see the class takes part in the update pass.
    void Update() override;

  private:
    // Takes V and H from the camera and the screen, fits the walls and floor, and brings back
    // inside anything a narrower field left beyond its walls.
    void FitToScreen();
    int _fittedWidth = 0;
    int _fittedHeight = 0;
    Ball* MakeBall();
    void ClearBombs();
    void Remove(Ball* ball);
};

#pragma once
#include <cstdint>
#include <vector>

#include "app/StageController.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Prefab;
struct Sprite;
}  // namespace engine

class FrameGame;
class BallsManager;
class EndlessSpawnBall;
class EffectController;
class PlayUI;
class MenuUI;
class GameState;
class Canon;

// The controller of the play stage and the hub of a run: picks the background and the cannon,
// starts normal, boss and survival runs, and drives them through the game status (menu, play,
// level-clear wait, ended run) to level clear, game over, the second chance and back to the menu.
class PlayController : public StageController {
  public:
    enum class Game_Status : int32_t { PLAYING = 0, PAUSE = 1, START = 2, GAMEOVER = 3, WAIT = 4 };

    // Set in the stage layout.
    engine::Ref<::FrameGame> FrameGame;
    engine::Ref<::BallsManager> BallsManager;
    engine::Ref<::EndlessSpawnBall> EndlessSpawnBall;
    engine::Ref<engine::GameObject> CanonParent;
    engine::Ref<engine::GameObject> BackgroundParent;
    engine::Ref<engine::GameObject> Shield;
    engine::Ref<::EffectController> EffectController;
    engine::Ref<::PlayUI> PlayUI;
    engine::Ref<::MenuUI> MenuUI;
    // Indexed by cannon id (0..9), background id (0..6) and boss kind (2).
    std::vector<const engine::Prefab*> CanonPrefabs;
    std::vector<const engine::Prefab*> BackgroundPrefabs;
    std::vector<const engine::Prefab*> BossPrefabs;
    // At least 11 bullet pictures, indexed as CheckSpriteBullet picks them.
    std::vector<const engine::Sprite*> BulletSprites;

    // Run state.
    Game_Status GameStatus = Game_Status::START;
    engine::Ref<::Canon> Canon;
    engine::Ref<engine::GameObject> Background;
    const engine::Sprite* BallSprite = nullptr;
    const engine::Sprite* BulletSprite = nullptr;
    int32_t CurrentCoin = 0;
    bool BossFighting = false;
    bool Tutorial = false;
    bool SurvivalMode = false;

    void StartGame();
    void SetGameStatus(Game_Status status);
    void SetLevelStat(int maxBall);
    void NextLevel();
    void GameOver();
    void SecondChance();
    void ContinueGameOver();
    void PauseGame();
    void ResumeGame();
    // Stops the run's clock (physics, bullets, tweens and timed routines on game time) while the
    // interface, on the real clock, goes on; the status stays PLAYING. Thawed on stage close.
    void FreezeRun(bool frozen);
    bool RunFrozen() const { return _runFrozen; }
    void SetCanon(int id);
    void SetBackground(int id);
    void CheckSpriteBullet();
    void CheckAvaiableCanon();
    void CheckOfflineEarn();
    void SavePlayData();
    bool DailyRewardAvailable() const;

    int BackgroundId() const { return _backgroundId; }
    float TimePlay() const { return _timePlay; }
    bool SecondChanceUsed() const { return _secondChance; }
    ::GameState* CurrentGameState() const;

    void OnStageOpen() override;
    void OnStageClose() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    engine::Routine LevelClear();
    bool CanonOwned() const;
    // A run ended by a contact ends inside the physics step: the record is written in this
    // frame's update instead, once however many requests came.
    void SaveAfterPhysics();

    engine::Ref<::GameState> _currentGameState;
    int32_t _backgroundId = 0;
    bool _secondChance = false;
    float _timePlay = 0.f;
    bool _runFrozen = false;
    bool _saveAfterPhysics = false;
};

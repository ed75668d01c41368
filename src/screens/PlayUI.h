#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "screens/GameState.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

// The in-play HUD. A normal level shows the current and next level numbers, a progress bar with
// the cleared percentage and the coins; a survival run shows the running score and the best
// survival score in place of the level and the bar.
class PlayUI : public GameState {
  public:
    // "Lv " and the current level; its parent object is the level panel.
    engine::Ref<engine::ui::Text> TextCurrentLevel;
    engine::Ref<engine::ui::Text> TextNextLevel;
    // The cleared percentage ("37%"), or the survival score ("1,234").
    engine::Ref<engine::ui::Text> TextScore;
    // The pill behind the score, shown in survival (the bar frames the percentage).
    engine::Ref<engine::GameObject> ScoreBackground;
    // The best survival score; its parent object is the high-score panel.
    engine::Ref<engine::ui::Text> TextHighScore;
    engine::Ref<engine::ui::Text> TextCoin;
    // The level progress bar, 0 to 100.
    engine::Ref<engine::ui::Slider> Progress;

    // What TextScore shows: the percentage in a normal level, the score in survival mode.
    int Score = 0;

    void Open() override;
    void Update() override;

    // At run start, with the record's level index (counted from 0, shown from 1).
    void SetLevel(int level);
    // Resets the bar for a level of `maxBall` balls.
    void SetMaxBall(int maxBall);
    // A ball burst; `ball` is the number of balls that have appeared in the level so far.
    void UpdateProgress(int ball);
    // The boss's lost hit points, in percent.
    void UpdateProgress2(float value);
    // Shows a percentage, clamped to 100.
    void SetPercent(int score);
    // Adds to the survival score and raises the best score with it.
    void AddScore(int score);

    int NumberOfBallToSpawn() const { return _numberOfBallToSpawn; }

  private:
    static constexpr float kBarTime = 0.3f;

    void TweenBar(float to);
    void SetLevelPanelActive(bool active);
    void SetHighScorePanelActive(bool active);

    int _numberOfBallToSpawn = 0;
    engine::Tween _tweenProgress;
    // The coin amount TextCoin shows, so the text is rebuilt only when it changes.
    int64_t _shownCoin = -1;
};

#include "screens/PlayUI.h"

#include <algorithm>
#include <cmath>

#include "data/FormatUtil.h"
#include "data/Preference.h"
#include "data/Saturating.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "screens/ScreenText.h"

namespace {

DataGame& Data() { return Preference::Instance().DataGame; }

}  // namespace

void PlayUI::Open() {
    GameState::Open();
    const bool survival = InSurvivalMode();
    SetLevelPanelActive(!survival);
    SetHighScorePanelActive(survival);
    if (Progress) Progress->gameObject()->SetActive(!survival);
}

void PlayUI::Update() {
    const int64_t coin = Data().Coin;
    if (coin == _shownCoin) return;
    _shownCoin = coin;
    ScreenText::SetMoney(TextCoin.Get(), coin);
}

void PlayUI::SetLevelPanelActive(bool active) {
    ScreenText::SetParentActive(TextCurrentLevel, active);
}
void PlayUI::SetHighScorePanelActive(bool active) {
    ScreenText::SetParentActive(TextHighScore, active);
}

void PlayUI::TweenBar(float to) {
    _tweenProgress.Kill();
    if (Progress) _tweenProgress = engine::ui::UITweens::Value(*Progress, to, kBarTime);
}

void PlayUI::SetLevel(int level) {
    if (InSurvivalMode()) {
        Score = 0;
        AddScore(0);
        SetLevelPanelActive(false);
        return;
    }
    Data().CurrentLevel = level;
    ScreenText::SetNumber(TextCurrentLevel.Get(), "Lv ", static_cast<int64_t>(level) + 1);
    ScreenText::SetNumber(TextNextLevel.Get(), "", static_cast<int64_t>(level) + 2);
    _tweenProgress.Kill();
    if (Progress) Progress->SetValue(0.f);
    SetPercent(0);
    SetLevelPanelActive(true);
}

void PlayUI::SetMaxBall(int maxBall) {
    _numberOfBallToSpawn = maxBall;
    SetPercent(0);
    TweenBar(0.f);
}

void PlayUI::UpdateProgress(int ball) {
    const int n = _numberOfBallToSpawn;
    if (n == 0) return;
    TweenBar(static_cast<float>(ball + 1) * 100.f / static_cast<float>(n));
    SetPercent(std::min((ball * 100 + 100) / n, 99));
}

void PlayUI::UpdateProgress2(float value) {
    TweenBar(value);
    // A boss without hit points at the start reports no number; far outside the int range the
    // clamp to 100 (or the negative shown as it is) is what truncation would give anyway.
    if (std::isnan(value)) value = 0.f;
    SetPercent(static_cast<int>(std::clamp(value, -1.0e9f, 1.0e9f)));
}

void PlayUI::SetPercent(int score) {
    score = std::min(score, 100);
    ScreenText::SetNumber(TextScore.Get(), "", score, "%");
    Score = score;
}

void PlayUI::AddScore(int score) {
    Score = Saturating::Add(Score, score);
    ScreenText::SetMoneyDetail(TextScore.Get(), Score);
    DataGame& data = Data();
    data.HighScore = std::max(data.HighScore, Score);
    if (TextHighScore) TextHighScore->SetText(FormatUtil::FormatHighScore(data.HighScore));
}

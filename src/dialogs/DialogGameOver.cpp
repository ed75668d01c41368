#include "dialogs/DialogGameOver.h"

#include <algorithm>

#include "app/GameController.h"
#include "data/Preference.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/PlayController.h"
#include "screens/MenuUI.h"
#include "screens/PlayUI.h"
#include "screens/ScreenText.h"
#include "services/AdsController.h"
#include "services/AnalyticsController.h"
#include "services/GooglePlayServiceManager.h"

void DialogGameOver::Start() {
    if (ButtonContinue) ButtonContinue->onClick.AddListener([this] { Continue(); });
    if (ButtonX2Coin) ButtonX2Coin->onClick.AddListener([this] { X2Coin(); });
}

void DialogGameOver::Show() {
    Popup::Show();
    ::PlayController* play = PlayController();
    if (!play) return;
    DataGame& data = Preference::Instance().DataGame;
    const int score = play->PlayUI ? play->PlayUI->Score : 0;
    if (play->SurvivalMode) {
        ScreenText::SetMoneyDetail(TextScore.Get(), score);
        data.HighScore = std::max(score, data.HighScore);
        if (GooglePlayServiceManager* services = GooglePlayServiceManager::Instance.Get())
            services->ReportSurvivalBest(data.HighScore);
        ScreenText::SetMoneyDetail(TextHightScore.Get(), data.HighScore);
        ScreenText::SetMoneyDetail(TextCoin.Get(), play->CurrentCoin);
        return;
    }
    // The consolation bonus goes into the run's tally only: x2 is what pays it.
    play->CurrentCoin += data.CurrentLevel * 2 + 2;
    ScreenText::SetNumber(TextScore.Get(), "", score, "%");
    data.HighPercent = std::max(score, data.HighPercent);
    ScreenText::SetNumber(TextHightScore.Get(), "", data.HighPercent, "%");
    ScreenText::SetMoneyDetail(TextCoin.Get(), play->CurrentCoin);
}

void DialogGameOver::Continue() {
    Hide();
    if (::PlayController* play = PlayController()) play->ContinueGameOver();
}

void DialogGameOver::X2Coin() {
    AdsController* ads = GameController::AdsController.Get();
    if (!ads) return;
    ads->ShowReward([this] {
        ::PlayController* play = PlayController();
        if (!play) return;
        // Continued meanwhile: the run is already back in the menu, only the coins are owed.
        if (IsOpen()) {
            Hide();
            play->ContinueGameOver();
        }
        if (::MenuUI* menu = play->MenuUI.Get()) menu->StartAddCoinEffect(play->CurrentCoin);
        if (AnalyticsController* analytics = GameController::AnalyticsController.Get())
            analytics->LogEvent("user_x2_coin");
    });
}

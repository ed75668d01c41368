#include "services/ServiceListScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/GooglePlayServiceManager.h"
#include "services/LocalGameServices.h"

void ServiceListScreen::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { Hide(); });
    if (ButtonSwitch)
        ButtonSwitch->onClick.AddListener([this] {
            if (_board)
                ShowAchievements();
            else
                ShowLeaderboard(GooglePlayServiceManager::LeaderboardId);
        });
}

bool ServiceListScreen::Showing() const { return Panel && Panel->activeSelf(); }

void ServiceListScreen::Hide() {
    if (Panel) Panel->SetActive(false);
}

void ServiceListScreen::Open(const char* title) {
    if (TextTitle) TextTitle->SetText(title);
    for (int i = 0; i < kRows; ++i)
        if (Rows[static_cast<size_t>(i)].Row) Rows[static_cast<size_t>(i)].Row->SetActive(false);
    if (TextEmpty) TextEmpty->gameObject()->SetActive(false);
    if (Panel) Panel->SetActive(true);
}

void ServiceListScreen::SetRow(int i, const std::string& title, const std::string& detail,
                               const std::string& caption, bool lit) {
    RowViews& row = Rows[static_cast<size_t>(i)];
    if (!row.Row) return;
    row.Row->SetActive(true);
    if (row.Title) row.Title->SetText(title);
    if (row.Detail) row.Detail->SetText(detail);
    if (row.Caption) row.Caption->SetText(caption);
    if (row.Badge) row.Badge->SetColor(lit ? BadgeLit : BadgeDim);
    if (row.Title) row.Title->SetColor(lit ? TitleLit : TitleDim);
}

void ServiceListScreen::ShowLeaderboard(const std::string& leaderboardId) {
    Open("LEADERBOARD");
    _board = true;
    if (TextSwitch) TextSwitch->SetText("AWARDS");
    const LocalGameServices::Score* best = LocalGameServices::Instance().Best(leaderboardId);
    if (!best) {
        if (TextEmpty) {
            TextEmpty->SetText("No level cleared yet.\nClear a level to enter the board.");
            TextEmpty->gameObject()->SetActive(true);
        }
        return;
    }
    SetRow(0, "1.  You", "Level " + std::to_string(best->value),
           "Best level cleared, on " + best->date, true);
}

void ServiceListScreen::ShowAchievements() {
    Open("ACHIEVEMENTS");
    _board = false;
    if (TextSwitch) TextSwitch->SetText("BEST");
    const LocalGameServices& services = LocalGameServices::Instance();
    int i = 0;
    for (const LocalGameServices::Achievement& a : LocalGameServices::kAchievements) {
        if (i >= kRows) break;
        const std::string on = services.UnlockedOn(a.id);
        SetRow(i++, a.title, on.empty() ? "Locked" : "Unlocked",
               on.empty() ? a.description : std::string(a.description) + ", on " + on, !on.empty());
    }
}

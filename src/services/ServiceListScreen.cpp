#include "services/ServiceListScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/LocalDateTime.h"
#include "services/GooglePlayServiceManager.h"
#include "services/LocalGameServices.h"
#include "services/ServerClient.h"

namespace {

ServerLists* Lists() {
    ServerClient* client = ServerClient::Current();
    return client ? &client->Lists : nullptr;
}

}  // namespace

void ServiceListScreen::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { Hide(); });
    if (ButtonSwitch)
        ButtonSwitch->onClick.AddListener([this] {
            if (_board)
                ShowAchievements();
            else if (GooglePlayServiceManager* services = GooglePlayServiceManager::Instance.Get();
                     services && ServerClient::Current())
                services->ShowLeaderBoard();  // the server's boards
            else
                ShowLeaderboard(GooglePlayServiceManager::LeaderboardId);
        });
    if (ButtonRetry)
        ButtonRetry->onClick.AddListener([this] {
            if (ServerLists* lists = Lists()) lists->Retry();
            _shownVersion = ~0ull;
        });
}

void ServiceListScreen::Update() {
    if (_board || !Showing()) return;
    const ServerLists* lists = Lists();
    if (lists && lists->Version() != _shownVersion) DrawAchievements();
}

// With a server the bottom row holds three buttons: CLOSE, RETRY, AWARDS/BEST.
void ServiceListScreen::ShowServerParts(bool on) {
    if (TextStatus) TextStatus->gameObject()->SetActive(on);
    if (ButtonRetry) ButtonRetry->gameObject()->SetActive(on);
    const auto place = [on](const engine::Ref<engine::ui::Button>& button, float side) {
        engine::ui::RectTransform* rt =
            button ? engine::ui::RectTransform::Of(button->gameObject()) : nullptr;
        if (!rt) return;
        rt->SetSizeDelta({on ? 210.f : 300.f, rt->sizeDelta().y});
        rt->SetAnchoredPosition({side * (on ? 225.f : 165.f), rt->anchoredPosition().y});
    };
    place(ButtonClose, -1.f);
    place(ButtonSwitch, 1.f);
}

std::string ServiceListScreen::DateOf(int64_t seconds) {
    // Rounded down to the day, also before 1970, without overflowing at the extremes.
    int64_t days = seconds / 86400;
    if (seconds % 86400 < 0) --days;
    return engine::LocalDateTime::DateOfDay(days);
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
    ShowServerParts(false);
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
    ServerLists* lists = Lists();
    ShowServerParts(lists != nullptr);
    if (lists) lists->RequestAchievements();
    DrawAchievements();
}

// The game's achievements in its order; unlocked as the server says when it answered, as this
// device's services say otherwise.
void ServiceListScreen::DrawAchievements() {
    const ServerLists* lists = Lists();
    _shownVersion = lists ? lists->Version() : 0;
    const bool fromServer = lists && lists->AchievementsState() == ServerLists::State::Ready;
    if (TextStatus && lists)
        TextStatus->SetText(fromServer ? ""
                            : lists->AchievementsState() == ServerLists::State::Offline
                                ? "offline: showing this device's"
                                : "Loading...");
    const LocalGameServices& services = LocalGameServices::Instance();
    int i = 0;
    for (const LocalGameServices::Achievement& a : LocalGameServices::kAchievements) {
        if (i >= kRows) break;
        std::string on;
        if (fromServer) {
            for (const ServerAnswers::AchievementState& state : lists->Achievements())
                if (state.id == a.id && state.unlocked) on = DateOf(state.unlockedAt);
        } else {
            on = services.UnlockedOn(a.id);
        }
        SetRow(i++, a.title, on.empty() ? "Locked" : "Unlocked",
               on.empty() ? a.description : std::string(a.description) + ", on " + on, !on.empty());
    }
}

/*
 * Draws the leaderboard panel from the lists held by the server client. Buttons and tabs lead to
 * Show or Retry, which start a request and redraw at once; Update then compares the lists' version
 * with the one last drawn and redraws when the answer comes in. Redraw clears the panel and fills
 * it according to the list state, falling back to the score stored on the device when offline.
 * Views are optional, so each is tested before use.
 */
#include "services/ServerBoardScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/GooglePlayServiceManager.h"
#include "services/LocalGameServices.h"
#include "services/ServerClient.h"

namespace {

// Looked up on each use rather than stored, as there may be no client. Callers treat null as
// offline.
ServerLists* Lists() {
    ServerClient* client = ServerClient::Current();
    return client ? &client->Lists : nullptr;
}

}  // namespace

std::string ServerBoardScreen::RankText(int64_t rank) { return std::to_string(rank) + "."; }

// Adds the listeners, so a second call would make each button act twice.
void ServerBoardScreen::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { Hide(); });
    if (ButtonRetry) ButtonRetry->onClick.AddListener([this] { Retry(); });
    if (ButtonSwitch)
        ButtonSwitch->onClick.AddListener([this] {
            Hide();
            if (GooglePlayServiceManager* services = GooglePlayServiceManager::Instance.Get())
                services->ShowAchievement();
        });
    // The action is captured by value because the listener outlives this call and its local
    // variables.
    const auto tab = [this](TabViews& views, auto pick) {
        if (views.Button) views.Button->onClick.AddListener([this, pick] { pick(*this); });
    };
    // Each tab changes one of the two choices and passes the other on as it stands: switching the
    // board keeps the period, and the reverse.
    tab(TabLevel,
        [](ServerBoardScreen& s) { s.Show(ServerConnection::Board::BestLevel, s._period); });
    tab(TabSurvival,
        [](ServerBoardScreen& s) { s.Show(ServerConnection::Board::Survival, s._period); });
    tab(TabAllTime, [](ServerBoardScreen& s) { s.Show(s._board, ServerLists::Period::AllTime); });
    tab(TabWeek, [](ServerBoardScreen& s) { s.Show(s._board, ServerLists::Period::Week); });
}

bool ServerBoardScreen::Showing() const { return Panel && Panel->activeSelf(); }

void ServerBoardScreen::Hide() {
    if (Panel) Panel->SetActive(false);
}

// Serves for opening the panel as well as for changing tabs. Board and period are stored first
// because Redraw reads them from the members, not from arguments.
void ServerBoardScreen::Show(ServerConnection::Board board, ServerLists::Period period) {
    _board = board;
    _period = period;
    if (Panel) Panel->SetActive(true);
    if (ServerLists* lists = Lists()) lists->RequestBoard(board, period);
    const auto light = [this](TabViews& views, bool on) {
        if (views.Back) views.Back->SetColor(on ? TabOn : TabOff);
    };
    light(TabLevel, board == ServerConnection::Board::BestLevel);
    light(TabSurvival, board == ServerConnection::Board::Survival);
    light(TabAllTime, period == ServerLists::Period::AllTime);
    light(TabWeek, period == ServerLists::Period::Week);
    _shownVersion = ~0ull;
    Redraw();
}

void ServerBoardScreen::Retry() {
    if (ServerLists* lists = Lists()) lists->Retry();
    _shownVersion = ~0ull;
    Redraw();
}

// Costs only a version comparison per frame while nothing changes. A hidden panel is not redrawn;
// Show brings it up to date when it opens.
void ServerBoardScreen::Update() {
    if (!Showing()) return;
    const ServerLists* lists = Lists();
    if (lists && lists->Version() != _shownVersion) Redraw();
}

// The index is not checked, so callers must stay within the rows. Three empty texts make the row
// blank, which also clears its background; this is how Redraw wipes old rows.
void ServerBoardScreen::SetRow(int i, const std::string& rank, const std::string& name,
                               const std::string& value, bool me) {
    RowViews& row = Rows[static_cast<size_t>(i)];
    const bool blank = rank.empty() && name.empty() && value.empty();
    if (row.Back) row.Back->SetColor(blank ? engine::Color::Clear() : me ? MeColor : RowColor);
    if (row.Rank) row.Rank->SetText(rank);
    if (row.Name) row.Name->SetText(name);
    if (row.Value) row.Value->SetText(value);
}

// The local services keep only this player's best level, and no survival board.
void ServerBoardScreen::ShowLocal() {
    // On the survival board the rows stay blank, as Redraw has already cleared them.
    if (_board != ServerConnection::Board::BestLevel) return;
    const LocalGameServices::Score* best =
        LocalGameServices::Instance().Best(GooglePlayServiceManager::LeaderboardId);
    if (best) SetRow(0, "", "You (on this device)", "Level " + std::to_string(best->value), true);
}

void ServerBoardScreen::Redraw() {
    const ServerLists* lists = Lists();
    // Without a client the state is Offline, and that case returns before the lists are used
    // again.
    const ServerLists::State state = lists ? lists->BoardState() : ServerLists::State::Offline;
    _shownVersion = lists ? lists->Version() : 0;
    if (TextTitle)
        TextTitle->SetText(_board == ServerConnection::Board::BestLevel ? "BEST LEVEL"
                                                                        : "SURVIVAL");
    // Everything is wiped first because the branches below fill only some of the rows; otherwise
    // entries of the previous board would remain.
    for (int i = 0; i < kRows; ++i) SetRow(i, "", "", "", false);
    if (TextAround) TextAround->SetText("");
    const bool level = _board == ServerConnection::Board::BestLevel;
    // The same number reads "Level 12" on the level board and "12" on the survival board.
    const auto shown = [level](int64_t value) {
        return level ? "Level " + std::to_string(value) : std::to_string(value);
    };
    switch (state) {
        case ServerLists::State::Idle:
        case ServerLists::State::Loading:
            if (TextStatus) TextStatus->SetText("Loading...");
            return;
        case ServerLists::State::Offline:
            if (TextStatus) TextStatus->SetText("offline: showing this device's best");
            ShowLocal();
            return;
        case ServerLists::State::Ready:
            break;
    }
    // Only Ready gets this far, and that state can come only from existing lists, so the pointer
    // is not null here.
    const ServerAnswers::BoardPage& page = lists->Board();
    if (TextStatus)
        TextStatus->SetText(page.top.empty()                       ? "No one is on this board yet."
                            : _period == ServerLists::Period::Week ? "This week's best"
                                                                   : "All-time best");
    // Bounded by the page and by the rows set aside for the top, so a longer list cannot run into
    // the rows around the player.
    for (size_t i = 0; i < page.top.size() && i < static_cast<size_t>(kTopRows); ++i) {
        const ServerAnswers::BoardEntry& e = page.top[i];
        SetRow(static_cast<int>(i), RankText(e.rank), e.name, shown(e.value), e.me);
    }
    // The page's player entry is meaningful only when this flag is set, so the rank is read after
    // the test.
    if (!page.hasPlayer) {
        if (TextAround) TextAround->SetText("Play to enter this board");
        return;
    }
    if (TextAround) TextAround->SetText("Your rank: " + std::to_string(page.player.rank));
    for (size_t i = 0; i < page.around.size() && i < static_cast<size_t>(kAroundRows); ++i) {
        const ServerAnswers::BoardEntry& e = page.around[i];
        // Neighbours start right below the top block: the first goes to row kTopRows, the second
        // to kTopRows + 1.
        SetRow(kTopRows + static_cast<int>(i), RankText(e.rank), e.name, shown(e.value), e.me);
    }
}

#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "services/ServerConnection.h"
#include "services/ServerLists.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// The game server's boards, full screen: the top players and, once this player is on the board,
// the five around their rank, for the best level or survival, all time or this week. The answer
// is awaited without holding a frame ("Loading..."); while the server cannot be reached the
// screen says "offline", offers a retry and shows the local services' entry meanwhile.
// Which objects are shown depends only on what the player pressed, never on an answer: rows
// without an entry stay in place, blank.
class ServerBoardScreen : public BaseController {
  public:
    static constexpr int kSortOrder = 250;  // with the local lists: above the dialogs
    static constexpr int kTopRows = ServerLists::kTopLimit;
    static constexpr int kAroundRows = 5;
    static constexpr int kRows = kTopRows + kAroundRows;

    struct RowViews {
        engine::Ref<engine::ui::Image> Back;
        engine::Ref<engine::ui::Text> Rank, Name, Value;
    };
    struct TabViews {
        engine::Ref<engine::ui::Button> Button;
        engine::Ref<engine::ui::Image> Back;
    };

    // Set in the template.
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> TextTitle;
    engine::Ref<engine::ui::Text> TextStatus;
    engine::Ref<engine::ui::Text> TextAround;  // the heading above the player's five
    engine::Ref<engine::ui::Button> ButtonClose;
    engine::Ref<engine::ui::Button> ButtonRetry;
    engine::Ref<engine::ui::Button> ButtonSwitch;  // to the achievements
    TabViews TabLevel, TabSurvival, TabAllTime, TabWeek;
    std::array<RowViews, kRows> Rows;
    engine::Color RowColor{0.93f, 0.95f, 1.f, 1.f};
    engine::Color MeColor{1.f, 0.86f, 0.42f, 1.f};
    engine::Color TabOn{1.f, 1.f, 1.f, 1.f};
    engine::Color TabOff{0.6f, 0.66f, 0.8f, 1.f};

    // Opens on `board` and `period` and asks the server for it.
    void Show(ServerConnection::Board board, ServerLists::Period period);
    void Hide();
    bool Showing() const;
    void Retry();

    // What a row shows: the rank ("12."), the name and the value, or blanks.
    static std::string RankText(int64_t rank);

  public:
    // Engine callbacks.
    void Start() override;
    void Update() override;

  private:
    void Redraw();
    void SetRow(int i, const std::string& rank, const std::string& name, const std::string& value,
                bool me);
    void ShowLocal();

    ServerConnection::Board _board = ServerConnection::Board::BestLevel;
    ServerLists::Period _period = ServerLists::Period::AllTime;
    uint64_t _shownVersion = ~0ull;
};

#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// A full-screen list of the local game-services client: the leaderboard or the achievements.
// Rows are a title on the left, a detail on the right and a caption below. The layout comes from
// a template the content registers, which also sets the row colours.
// With a game server (--server) the achievements are the server's: a status line says while
// they load or that the server is "offline" (the local ones are shown meanwhile), and a retry
// button asks again. Those two are shown whenever there is a server, whatever it answers.
class ServiceListScreen : public BaseController {
  public:
    static constexpr int kSortOrder = 250;  // above the dialogs, below a video
    static constexpr int kRows = 6;

    struct RowViews {
        engine::Ref<engine::GameObject> Row;
        engine::Ref<engine::ui::Image> Badge;
        engine::Ref<engine::ui::Text> Title, Detail, Caption;
    };

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> TextTitle;
    engine::Ref<engine::ui::Text> TextEmpty;
    engine::Ref<engine::ui::Button> ButtonClose;
    // Goes to the other list (leaderboard <-> achievements).
    engine::Ref<engine::ui::Button> ButtonSwitch;
    engine::Ref<engine::ui::Text> TextSwitch;
    engine::Ref<engine::ui::Text> TextStatus;
    engine::Ref<engine::ui::Button> ButtonRetry;
    std::array<RowViews, kRows> Rows;
    // Tints of a row's badge and title: lit for the board's entry and unlocked achievements.
    engine::Color BadgeLit{1.f, 1.f, 1.f, 1.f};
    engine::Color BadgeDim{0.55f, 0.6f, 0.72f, 1.f};
    engine::Color TitleLit{0.13f, 0.17f, 0.33f, 1.f};
    engine::Color TitleDim{0.36f, 0.42f, 0.6f, 1.f};

    // Shows the leaderboard `leaderboardId` of the local client.
    void ShowLeaderboard(const std::string& leaderboardId);
    // Shows every achievement, unlocked ones lit with their date.
    void ShowAchievements();
    void Hide();
    bool Showing() const;

  public:
    // "YYYY-MM-DD" (UTC) of a time in seconds since 1970.
    static std::string DateOf(int64_t seconds);

  public:
    // Engine callbacks.
    void Start() override;
    void Update() override;

  private:
    void DrawAchievements();
    void ShowServerParts(bool on);
    void SetRow(int i, const std::string& title, const std::string& detail,
                const std::string& caption, bool lit);
    void Open(const char* title);

    bool _board = true;
    uint64_t _shownVersion = ~0ull;
};

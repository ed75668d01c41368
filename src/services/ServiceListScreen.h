#pragma once
#include <array>
#include <string>

#include "app/BaseController.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// A full-screen list of the local game-services client: the leaderboard or the achievements.
// Rows are a title on the left, a detail on the right and a caption below; the layout is built
// by content::ui::BuildServiceListScreen.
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
    std::array<RowViews, kRows> Rows;

    // Shows the leaderboard `leaderboardId` of the local client.
    void ShowLeaderboard(const std::string& leaderboardId);
    // Shows every achievement, unlocked ones lit with their date.
    void ShowAchievements();
    void Hide();
    bool Showing() const;

  public:
    // Engine callbacks.
    void Start() override;

  private:
    void SetRow(int i, const std::string& title, const std::string& detail,
                const std::string& caption, bool lit);
    void Open(const char* title);

    bool _board = true;
};

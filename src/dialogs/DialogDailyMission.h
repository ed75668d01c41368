#pragma once
#include <array>
#include <vector>

#include "dialogs/Popup.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {
struct Sprite;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

class MissionItem;
struct DataGame;

// The four daily missions (balls burst, speed upgrades, runs, bosses), each paying coins once
// reached, and two chests: one once two missions are collected, a bigger one once all four are.
// Everything restarts when a new day of the reward calendar opens.
class DialogDailyMission : public Popup {
  public:
    static constexpr int kMissions = 4;
    // Each row's target; the menu's mark counts with the same ones.
    static constexpr std::array<int, kMissions> kTargets{500, 10, 50, 1};

    // Set in the template.
    std::vector<engine::Ref<MissionItem>> MissionItems;
    std::vector<engine::Ref<engine::ui::Image>> ImageStep;
    engine::Ref<engine::ui::Button> Button2;
    engine::Ref<engine::ui::Button> Button4;
    engine::Color ColorBlack;
    engine::Color ColorGreen;
    engine::Ref<engine::ui::Button> ButtonClose;
    std::vector<const engine::Sprite*> SpriteCoins;

    void Show() override;
    // The rewards, rows, labels and chests from the record.
    void Refresh();
    // The chests' and progress steps' state from the collected flags.
    void CheckDone();
    // Ten coins burst from `position` (world) and fade.
    void StartCoinEffect(engine::Vec2 position);
    // The handlers behind the buttons; each does nothing while its button is disabled.
    void CollectMission(int row);
    void CollectChest2();
    void CollectChest4();

    int Reward() const { return _reward; }
    int Reward2Day() const { return _reward2Day; }
    int Reward4Day() const { return _reward4Day; }

    // Mission `row`'s counter in the record.
    static int Counter(const DataGame& data, int row);
    static bool Collected(const DataGame& data, int row);
    static int CollectedCount(const DataGame& data);
    // Something can be collected now: a reached mission or an unlocked chest.
    static bool AnythingToCollect(const DataGame& data);

  protected:
    void Start() override;

  private:
    void CollectChest(const engine::Ref<engine::ui::Button>& chest, bool& flag, int coins);
    void Paid(int coins, engine::Vec2 from);

    int _reward2Day = 0;
    int _reward4Day = 0;
    int _reward = 0;
};

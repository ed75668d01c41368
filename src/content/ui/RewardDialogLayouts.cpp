#include "content/ui/RewardDialogLayouts.h"

#include <string>

#include "content/ui/DialogKit.h"
#include "content/ui/DialogLayouts.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/DialogIdleEarn.h"
#include "dialogs/DialogManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using engine::GameObject;
using engine::TextAnchor;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

namespace content {
namespace {

using namespace content::dialog_kit;

namespace reward_look {
constexpr Color kCellNormal{0.86f, 0.9f, 1.f, 1.f};
constexpr Color kCellFocus{1.f, 0.86f, 0.42f, 1.f};
constexpr Color kDoneShade{0.1f, 0.14f, 0.3f, 0.45f};
constexpr Vec2 kCell{176.f, 196.f};
constexpr float kGap = 16.f;
}  // namespace reward_look

// A cannon's picture: its body with the barrel rising from it, `height` tall, in `parent`.
void CannonPicture(RectTransform* parent, int cannon, float height) {
    const std::string dir = "Images/Gameplay/Cannon/" + std::to_string(cannon) + "/";
    RectTransform* barrel = Node("Barrel", parent, Anchor::Center, {0.f, height * 0.18f},
                                 {height * 0.4f, height * 0.64f});
    AddImage(barrel, dir + "barrel")->SetPreserveAspect(true);
    RectTransform* body =
        Node("Body", parent, Anchor::Center, {0.f, -height * 0.2f}, {height * 0.8f, height * 0.5f});
    AddImage(body, dir + "body")->SetPreserveAspect(true);
}

// One calendar cell: its day, its reward (coins, and for cannon days the cannon's trial runs),
// the highlight of the offered day and the claimed mark.
::Day DayCell(RectTransform* group, int index, Vec2 pos, Vec2 size) {
    ::Day day;
    day.Id = index;
    RectTransform* rt = Node("Day", group, Anchor::Top, Anchor::Top, pos, size);
    day.Background = AddImage(rt, art::kInset, kSliced, reward_look::kCellNormal);
    RectTransform* glow = Fill("Flash", rt, -10.f);
    AddImage(glow, "Images/UI/glow_frame", kSliced);
    day.Flash = glow->gameObject();
    RectTransform* title =
        Node("Title", rt, Anchor::Top, Anchor::Top, {0.f, -8.f}, {size.x - 16.f, 40.f});
    AddText(title, "DAY " + std::to_string(index + 1), 30.f, TextAnchor::MiddleCenter,
            Palette::Ink);

    const int coins = DialogDailyReward::CoinBonus(index);
    RectTransform* coin = Node("GoCoin", rt, Anchor::Center, {0.f, -14.f}, {size.x, size.y - 70.f});
    AddImage(Node("Icon", coin, Anchor::Center, {0.f, 18.f}, {72.f, 72.f}), art::kCoin);
    Label("Amount", Node("Text", coin, Anchor::Bottom, {0.f, 0.f}, {size.x, 44.f}),
          std::to_string(coins), 34.f, TextAnchor::MiddleCenter, Palette::Ink);
    day.GoCoin = coin->gameObject();
    const int cannon = DialogDailyReward::CannonOfDay(index);
    if (cannon >= 0) {
        RectTransform* trial =
            Node("GoCannon", rt, Anchor::Center, {0.f, -14.f}, {size.x, size.y - 70.f});
        CannonPicture(Node("Cannon", trial, Anchor::Center, {0.f, 18.f}, {96.f, 96.f}), cannon,
                      96.f);
        Label("Amount", Node("Text", trial, Anchor::Bottom, {0.f, 0.f}, {size.x, 44.f}), "2 TRIES",
              30.f, TextAnchor::MiddleCenter, Palette::Ink);
        day.GoCannon = trial->gameObject();
        trial->gameObject()->SetActive(false);
    }

    RectTransform* done = Fill("GoDone", rt);
    AddImage(done, art::kInset, kSliced, reward_look::kDoneShade);
    Icon("Check", done, "Images/UI/check", 92.f);
    day.GoDone = done->gameObject();
    return day;
}

void BuildDailyReward(GameObject& go) {
    using namespace reward_look;
    const float width = 3.f * kCell.x + 2.f * kGap + 64.f;
    Frame f;
    auto* dialog = PopupFrame<DialogDailyReward>(go, {width, 1000.f}, f);
    dialog->ColorNormal = kCellNormal;
    dialog->ColorFocus = kCellFocus;
    RectTransform* g = f.group;
    Panel(g, "orange", "DAILY REWARD");
    Caption("Caption", g, -120.f, "Come back every day!");
    const float top = -158.f;
    for (int i = 0; i < 6; ++i) {
        const int row = i / 3, column = i % 3;
        const Vec2 pos{(static_cast<float>(column) - 1.f) * (kCell.x + kGap),
                       top - static_cast<float>(row) * (kCell.y + kGap)};
        dialog->Days.push_back(DayCell(g, i, pos, kCell));
    }
    // Day 7, the week's prize, across the whole row.
    dialog->Days.push_back(
        DayCell(g, 6, {0.f, top - 2.f * (kCell.y + kGap)}, {3.f * kCell.x + 2.f * kGap, kCell.y}));
    dialog->ButtonCollect =
        TextButton("ButtonCollect", g, 88.f, {400.f, 116.f}, "green", "COLLECT");
}

void BuildIdleEarn(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogIdleEarn>(go, {600.f, 700.f}, f);
    RectTransform* g = f.group;
    Panel(g, "blue", "WELCOME BACK!");
    Caption("Caption", g, -130.f, "Your cannon earned while you were away");
    RectTransform* cell = Cell("Earned", g, -250.f, {360.f, 120.f});
    dialog->TextCoin = CoinAmount(cell, 64.f, Palette::Ink);
    dialog->ButtonX3 =
        TextButton("ButtonX3", g, 218.f, {440.f, 120.f}, "orange", "x3 COINS", "video");
    dialog->ButtonCollect =
        TextButton("ButtonCollect", g, 84.f, {340.f, 100.f}, "green", "COLLECT", nullptr, 40.f);
}

}  // namespace

void RegisterRewardDialogTemplates() {
    namespace t = dialog_templates;
    Register(t::kDailyReward, BuildDailyReward);
    Register(t::kIdleEarn, BuildIdleEarn);
}

void SetRewardDialogTemplates(DialogManager& manager) {
    namespace t = dialog_templates;
    manager.DailyReward = Template(t::kDailyReward);
    manager.OfflineEarnPrefab = Template(t::kIdleEarn);
}

}  // namespace content

/*
 * Builds the widget trees of five popups (daily reward, idle earnings, daily missions, settings
 * and rating) and makes them available as dialog templates. Each builder gets its dialog component
 * and a frame from PopupFrame, hangs its widgets under the frame's group, and stores the ones that
 * change or get pressed in the dialog's fields. Smaller helpers make the repeated pieces: a
 * calendar cell, a mission row, a round switch. RegisterRewardDialogTemplates ties each builder to
 * a key, and SetRewardDialogTemplates looks up the same keys to fill the DialogManager's fields.
 * Both then pass on to their account dialog counterparts, so one call to each covers both groups.
 */
#include "content/ui/RewardDialogLayouts.h"

#include <string>

#include "content/ui/AccountDialogLayouts.h"
#include "content/ui/DialogKit.h"
#include "content/ui/DialogLayouts.h"
#include "dialogs/DialogDailyMission.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/DialogIdleEarn.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogRateUs.h"
#include "dialogs/DialogSetting.h"
#include "dialogs/MissionItem.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/AdditionButton.h"
#include "services/AdButton.h"

using engine::GameObject;
using engine::TextAnchor;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

namespace content {
namespace {

using namespace content::dialog_kit;

namespace reward_look {
// The cells start in this tint, and the dialog gets the same value as ColorNormal, so a cell put
// back to normal matches one that never changed.
constexpr Color kCellNormal{0.86f, 0.9f, 1.f, 1.f};
constexpr Color kCellFocus{1.f, 0.86f, 0.42f, 1.f};
constexpr Color kDoneShade{0.1f, 0.14f, 0.3f, 0.45f};
constexpr Vec2 kCell{176.f, 196.f};
constexpr float kGap = 16.f;
}  // namespace reward_look

// A cannon's picture: its body with the barrel rising from it, `height` tall, in `parent`.
void CannonPicture(RectTransform* parent, int cannon, float height) {
    // The cannon's number picks its image folder: cannon 3 loads "Images/Gameplay/Cannon/3/barrel"
    // and ".../3/body".
    const std::string dir = "Images/Gameplay/Cannon/" + std::to_string(cannon) + "/";
    // The barrel is made before the body so that the body draws over its lower end. In units of
    // height the barrel spans -0.14 to 0.5 and the body -0.45 to 0.05, so they overlap by 0.19 and
    // no gap shows at the joint.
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
    // Ids count from zero while the title counts from one: index 0 reads "DAY 1".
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

    // The amount comes from the dialog's own function rather than a second table here, so the
    // label follows any change to the bonus.
    const int coins = DialogDailyReward::CoinBonus(index);
    // The block is 70 shorter than the cell and sits 14 below its centre, which leaves the strip
    // at the top to the day's title. In a 196-high cell it is 126 high and its top ends 49 above
    // the centre, just under the title's lower edge at 50.
    RectTransform* coin = Node("GoCoin", rt, Anchor::Center, {0.f, -14.f}, {size.x, size.y - 70.f});
    AddImage(Node("Icon", coin, Anchor::Center, {0.f, 18.f}, {72.f, 72.f}), art::kCoin);
    Label("Amount", Node("Text", coin, Anchor::Bottom, {0.f, 0.f}, {size.x, 44.f}),
          std::to_string(coins), 34.f, TextAnchor::MiddleCenter, Palette::Ink);
    day.GoCoin = coin->gameObject();
    // A negative result means the day has no cannon. GoCannon is then left unassigned, so code
    // that uses it must check it first.
    const int cannon = DialogDailyReward::CannonOfDay(index);
    if (cannon >= 0) {
        RectTransform* trial =
            Node("GoCannon", rt, Anchor::Center, {0.f, -14.f}, {size.x, size.y - 70.f});
        CannonPicture(Node("Cannon", trial, Anchor::Center, {0.f, 18.f}, {96.f, 96.f}), cannon,
                      96.f);
        Label("Amount", Node("Text", trial, Anchor::Bottom, {0.f, 0.f}, {size.x, 44.f}), "2 TRIES",
              30.f, TextAnchor::MiddleCenter, Palette::Ink);
        day.GoCannon = trial->gameObject();
        // The trial block has the same position and size as the coin block, so it starts hidden;
        // with both active, the pictures and amounts would overlap.
        trial->gameObject()->SetActive(false);
    }

    RectTransform* locked = Node("GoLocked", rt, Anchor::TopRight, {-3.f, -3.f}, {30.f, 30.f});
    AddImage(locked, "Images/UI/button_round_grey");
    Icon("Lock", locked, "Images/UI/icon_lock", 18.f, {0.f, 1.f});
    day.GoLocked = locked->gameObject();

    // Added last so that the shade and the check mark lie over everything else in the cell, the
    // lock included.
    RectTransform* done = Fill("GoDone", rt);
    AddImage(done, art::kInset, kSliced, reward_look::kDoneShade);
    Icon("Check", done, "Images/UI/check", 92.f);
    day.GoDone = done->gameObject();
    return day;
}

// Lays the week out as two rows of three cells with a full-width seventh below. Days must be
// filled in order, so that a cell's place in the list equals its Id.
void BuildDailyReward(GameObject& go) {
    using namespace reward_look;
    // Three cells, the two gaps between them and 32 of margin on each side: 528 + 32 + 64 = 624.
    const float width = 3.f * kCell.x + 2.f * kGap + 64.f;
    Frame f;
    // PopupFrame returns the dialog component and fills in f, so f.group can be used only after
    // this call.
    auto* dialog = PopupFrame<DialogDailyReward>(go, {width, 1000.f}, f);
    dialog->ColorNormal = kCellNormal;
    dialog->ColorFocus = kCellFocus;
    RectTransform* g = f.group;
    Panel(g, "orange", "DAILY REWARD");
    Caption("Caption", g, -120.f, "Come back every day!");
    const float top = -158.f;
    for (int i = 0; i < 6; ++i) {
        // Index 5 gives row 1, column 2. With cells 176 by 196 and gaps of 16, that is x = 1 * 192
        // = 192 and y = -158 - 212 = -370. Subtracting 1 from the column centres the three columns
        // on x = 0.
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

// The coin text and both buttons go into the dialog's fields; the amount itself is not set here.
void BuildIdleEarn(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogIdleEarn>(go, {600.f, 700.f}, f);
    RectTransform* g = f.group;
    Panel(g, "blue", "WELCOME BACK!");
    Caption("Caption", g, -130.f, "Earned while you were away");
    RectTransform* cell = Cell("Earned", g, -250.f, {360.f, 120.f});
    dialog->TextCoin = CoinAmount(cell, 64.f, Palette::Ink);
    dialog->ButtonX3 =
        TextButton("ButtonX3", g, 218.f, {440.f, 120.f}, "orange", "x3 COINS", "video");
    // This reads the button back from the dialog's field, so it has to come after the assignment
    // above.
    AdButton::Attach(dialog->ButtonX3.Get());
    dialog->ButtonCollect =
        TextButton("ButtonCollect", g, 84.f, {340.f, 100.f}, "green", "COLLECT", nullptr, 40.f);
}

// ---- daily missions ----

namespace mission_look {
constexpr Vec2 kRow{600.f, 132.f};
constexpr float kRowGap = 14.f;
constexpr Color kStepOpen{0.18f, 0.22f, 0.38f, 1.f};
constexpr Color kStepReached{0.24f, 0.76f, 0.29f, 1.f};
constexpr Color kDone{0.2f, 0.62f, 0.25f, 1.f};
}  // namespace mission_look

// A button whose canvas group marks it enabled (fully opaque) or not.
Button* GroupButton(const char* name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                    const char* colour, const char* icon) {
    // Only the button is returned, so a caller that needs the label or the canvas group has to
    // find it from the button's object.
    RectTransform* rt = Node(name, parent, anchor, pos, size);
    Button* button = AddButton(rt, std::string("Images/UI/button_") + colour);
    rt->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    rt->gameObject()->AddComponent<AdditionButton>()->EffectType =
        AdditionButton::EFFECT_TYPE::RECTANGLE;
    RectTransform* label = Fill("Label", rt);
    // With an icon the label starts 64 from the left edge instead of 12, which keeps the text
    // clear of the picture.
    label->SetOffsetMin({icon ? 64.f : 12.f, 8.f});
    label->SetOffsetMax({-12.f, 0.f});
    AddText(label, "0", 36.f);
    if (icon)
        AddImage(Node("Icon", rt, Anchor::Left, Anchor::Center, {40.f, 5.f}, {52.f, 52.f}), icon)
            ->SetPreserveAspect(true);
    return button;
}

// Builds one mission's row and returns its item with the widgets filled in. The target is used
// twice, as the item's NeedValue and in the starting "0/target" text, so both begin in agreement.
MissionItem* MissionRow(RectTransform* group, float y, const char* title, int target) {
    using namespace mission_look;
    RectTransform* rt = Cell("Mission", group, y, kRow);
    auto* item = rt->gameObject()->AddComponent<MissionItem>();
    item->NeedValue = target;
    RectTransform* text = Node("Title", rt, Anchor::TopLeft, {24.f, -14.f}, {360.f, 46.f});
    AddText(text, title, 32.f, TextAnchor::MiddleLeft, Palette::Ink);

    RectTransform* bar = Node("Slider", rt, Anchor::BottomLeft, {24.f, 18.f}, {360.f, 46.f});
    AddImage(Fill("Background", bar), "Images/UI/progress_frame", kSliced);
    // The fill sits inside an inset area rather than directly in the bar, so that it stays within
    // the frame's border as it grows.
    RectTransform* fill = Fill("Fill", Fill("FillArea", bar, 6.f));
    AddImage(fill, "Images/UI/progress_fill", kSliced);
    auto* slider = bar->gameObject()->AddComponent<engine::ui::Slider>();
    // The slider only displays progress, so the player can't drag it. Having no transition keeps
    // the non-interactable state from changing the bar's look.
    slider->SetInteractable(false);
    slider->transition = engine::ui::Selectable::Transition::None;
    slider->SetFillRect(fill);
    item->Slider = slider;
    item->TextValue = Label("TextValue", bar, "0/" + std::to_string(target), 28.f);

    // This has exactly the bar's rectangle: the text takes the bar's place, and the two overlap if
    // both are shown.
    RectTransform* complete = Node("Complete", rt, Anchor::BottomLeft, {24.f, 18.f}, {360.f, 46.f});
    AddText(complete, "COMPLETE!", 32.f, TextAnchor::MiddleLeft, kDone);
    item->Complete = complete->gameObject();

    item->ButtonCollect = GroupButton("ButtonCollect", rt, Anchor::Right, {-20.f, 0.f},
                                      {176.f, 92.f}, "green", art::kCoin);
    // The check mark shares its centre with the collect button, 108 from the row's right edge (20
    // + 176 / 2 and 62 + 92 / 2). It starts hidden because it stands in for the button.
    RectTransform* done = Node("GoDone", rt, Anchor::Right, {-62.f, 0.f}, {92.f, 92.f});
    AddImage(done, "Images/UI/check")->SetPreserveAspect(true);
    item->GoDone = done->gameObject();
    done->gameObject()->SetActive(false);
    return item;
}

void BuildDailyMission(GameObject& go) {
    using namespace mission_look;
    Frame f;
    auto* dialog = PopupFrame<DialogDailyMission>(go, {660.f, 1010.f}, f);
    dialog->ColorBlack = kStepOpen;
    dialog->ColorGreen = kStepReached;
    // A sprite that can't be found is skipped, so SpriteCoins may hold fewer than four entries and
    // later ones move down an index. Check its size before indexing it.
    for (const char* coin : {"Images/GamePlay/coin1", "Images/GamePlay/coin2",
                             "Images/GamePlay/coin3", "Images/GamePlay/coin4"})
        if (const engine::Sprite* sprite = engine::Sprites::Get(coin))
            dialog->SpriteCoins.push_back(sprite);
    RectTransform* g = f.group;
    Panel(g, "blue", "DAILY MISSIONS");

    // Progress: a step per mission collected, the two-mission chest after the second step and
    // the four-mission chest at the end.
    RectTransform* track =
        Node("Steps", g, Anchor::Top, Anchor::Center, {0.f, -160.f}, {600.f, 96.f});
    // Centres within the 600-wide track, with room left for the two chests. The second step ends
    // at -204 + 28 = -176, and the first chest runs from -165 to -15; the third step then starts
    // at -14. A change to a step's or chest's width means working these out again.
    const float stepX[4] = {-272.f, -204.f, 14.f, 82.f};
    for (float x : stepX) {
        RectTransform* step = Node("ImageStep", track, Anchor::Center, {x, 0.f}, {56.f, 56.f});
        dialog->ImageStep.push_back(AddImage(step, "Images/UI/button_round_grey"));
    }
    dialog->Button2 = GroupButton("Button2", track, Anchor::Center, {-90.f, 0.f}, {150.f, 88.f},
                                  "orange", "Images/UI/icon_gift");
    dialog->Button4 = GroupButton("Button4", track, Anchor::Center, {210.f, 0.f}, {150.f, 88.f},
                                  "purple", "Images/UI/icon_gift");

    struct Mission {
        const char* title;
        int target;
    };
    // The numbers in the titles are plain text, so a change to kTargets needs the matching title
    // changed too. A smaller kMissions would not compile with these four entries, and a larger one
    // would leave the extra rows with a null title.
    const Mission missions[DialogDailyMission::kMissions] = {
        {"Burst 500 balls", DialogDailyMission::kTargets[0]},
        {"10 speed upgrades", DialogDailyMission::kTargets[1]},
        {"Play 50 runs", DialogDailyMission::kTargets[2]},
        {"Beat a boss", DialogDailyMission::kTargets[3]}};
    // Rows are placed by their centres, so half a row is taken off to put the first one's top edge
    // at -230. The centres come out at -296, -442, -588 and -734, each 132 + 14 below the last.
    float y = -230.f - kRow.y / 2.f;
    for (const Mission& m : missions) {
        dialog->MissionItems.emplace_back(MissionRow(g, y, m.title, m.target));
        y -= kRow.y + kRowGap;
    }
    dialog->ButtonClose =
        TextButton("ButtonClose", g, 80.f, {300.f, 100.f}, "green", "CLOSE", nullptr, 40.f);
}

// ---- settings and rating ----

// A round switch with its glyph, the cross laid over it while it is off, and its name.
Button* Switch(RectTransform* group, float x, const char* name, const char* icon, const char* label,
               engine::Ref<Image>& cross) {
    // The cross is handed back through the reference parameter, straight into the dialog's field.
    // It is made after the glyph so that it draws on top of it.
    RectTransform* rt = Node(name, group, Anchor::Top, Anchor::Center, {x, -250.f}, {150.f, 150.f});
    Button* button = AddButton(rt, "Images/UI/button_round_blue", Image::Type::Simple);
    button->gameObject()->AddComponent<AdditionButton>()->EffectType =
        AdditionButton::EFFECT_TYPE::CIRCLE;
    Icon("Icon", rt, std::string("Images/UI/icon_") + icon, 84.f, {0.f, 4.f});
    cross = Icon("ImageX", rt, "Images/UI/cross", 104.f);
    RectTransform* text =
        Node("Label", rt, Anchor::Bottom, Anchor::Top, {0.f, -8.f}, {200.f, 44.f});
    AddText(text, label, 30.f, TextAnchor::MiddleCenter, Palette::Ink);
    return button;
}

void BuildSetting(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogSetting>(go, {620.f, 780.f}, f);
    RectTransform* g = f.group;
    Panel(g, "blue", "SETTINGS");
    dialog->ButtonVibrate =
        Switch(g, -190.f, "ButtonVibrate", "vibrate_on", "VIBRATION", dialog->ImageXVibrate);
    dialog->ButtonMusic = Switch(g, 0.f, "ButtonMusic", "music_on", "MUSIC", dialog->ImageXMusic);
    dialog->ButtonSound = Switch(g, 190.f, "ButtonSound", "sound_on", "SOUND", dialog->ImageXSound);
    // The replay's button and OK side by side; DialogSetting centres OK where there is no
    // replay to offer.
    Button* replay =
        TextButton("ButtonReplay", g, 84.f, {260.f, 100.f}, "blue", "REPLAY", nullptr, 40.f);
    // Both buttons are made centred and then moved apart. At 260 wide and 140 off centre they
    // cover -270 to -10 and 10 to 270, leaving 20 between them.
    ShiftX(replay, -140.f);
    dialog->ButtonReplay = replay;
    Button* ok = TextButton("ButtonClose", g, 84.f, {260.f, 100.f}, "green", "OK", nullptr, 40.f);
    ShiftX(ok, 140.f);
    dialog->ButtonClose = ok;
    // The account on the game server, between the switches and OK.
    Caption("AccountTitle", g, -420.f, "GAME SERVER ACCOUNT", 28.f);
    constexpr Vec2 kAccountButton{186.f, 84.f};
    // Makes one of the three account buttons, which share a height and a size. At 186 wide and 194
    // apart they leave gaps of 8 and take up 574 of the popup's 620.
    const auto account = [&](const char* name, const char* colour, const char* text, float x) {
        Button* button = TextButton(name, g, 300.f, kAccountButton, colour, text, nullptr, 26.f);
        ShiftX(button, x);
        // The longer labels take a smaller size rather than run past the button.
        if (Text* label = button->gameObject()->GetComponentInChildren<Text>())
            label->SetBestFit(true, 16.f, 26.f);
        return button;
    };
    dialog->ButtonSignOut = account("ButtonSignOut", "blue", "SIGN OUT", -194.f);
    dialog->ButtonLinkDevice = account("ButtonLinkDevice", "blue", "LINK DEVICE", 0.f);
    dialog->ButtonDeleteData = account("ButtonDeleteData", "red", "DELETE DATA", 194.f);
    dialog->TextAccount = Caption("AccountLine", g, -580.f, "", 24.f);
    // Wrapping lets a long account line continue below instead of running out of the popup.
    dialog->TextAccount->SetWrap(true);
}

void BuildRateUs(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogRateUs>(go, {620.f, 560.f}, f);
    RectTransform* g = f.group;
    Panel(g, "orange", "RATE US");
    Caption("Caption", g, -130.f, "Enjoying Kestrony?");
    Caption("Hint", g, -180.f, "Tap the stars to rate it", 30.f);
    // Stars one to four are one choice; the fifth is the store's.
    constexpr float kStar = 96.f, kGap = 10.f;
    // One button spans four stars: 4 * 96 + 3 * 10 = 414 wide, centred at -53, so it covers -260
    // to 154. The fifth star covers 164 to 260, which keeps the same gap of 10 and centres the
    // whole row of five on the popup.
    RectTransform* four = Node("Button14Stars", g, Anchor::Top, Anchor::Center,
                               {-(kStar + kGap) / 2.f, -290.f}, {4.f * kStar + 3.f * kGap, kStar});
    dialog->Button14Stars = AddButton(four, "", Image::Type::Simple);
    // The button's own image is made transparent so that only the four star pictures added below
    // are seen.
    four->gameObject()->GetComponent<Image>()->SetColor(Color::Clear());
    four->gameObject()->AddComponent<AdditionButton>()->EffectType =
        AdditionButton::EFFECT_TYPE::RECTANGLE;
    for (int i = 0; i < 4; ++i)
        AddImage(Node("Star", four, Anchor::Left, Anchor::Left,
                      {static_cast<float>(i) * (kStar + kGap), 0.f}, {kStar, kStar}),
                 "Images/UI/star_empty");
    RectTransform* five = Node("Button5Stars", g, Anchor::Top, Anchor::Center,
                               {2.f * (kStar + kGap), -290.f}, {kStar, kStar});
    dialog->Button5Stars = AddButton(five, "Images/UI/star", Image::Type::Simple);
    five->gameObject()->AddComponent<AdditionButton>()->EffectType =
        AdditionButton::EFFECT_TYPE::CIRCLE;
    dialog->ButtonClose =
        TextButton("ButtonClose", g, 84.f, {300.f, 100.f}, "blue", "LATER", nullptr, 40.f);
}

}  // namespace

// A new dialog needs a line here and one in SetRewardDialogTemplates with the same key. The
// compiler won't notice if one of the two is left out.
void RegisterRewardDialogTemplates() {
    namespace t = dialog_templates;
    Register(t::kDailyReward, BuildDailyReward);
    Register(t::kIdleEarn, BuildIdleEarn);
    Register(t::kDailyMission, BuildDailyMission);
    Register(t::kSetting, BuildSetting);
    Register(t::kRateUs, BuildRateUs);
    RegisterAccountDialogTemplates();
}

// The manager's field names don't always follow the keys: kIdleEarn, for one, goes to
// OfflineEarnPrefab. Match the pairs by dialog rather than by spelling.
void SetRewardDialogTemplates(DialogManager& manager) {
    namespace t = dialog_templates;
    manager.DailyReward = Template(t::kDailyReward);
    manager.OfflineEarnPrefab = Template(t::kIdleEarn);
    manager.DailyMission = Template(t::kDailyMission);
    manager.SettingPrefab = Template(t::kSetting);
    manager.RateUsPrefab = Template(t::kRateUs);
    SetAccountDialogTemplates(manager);
}

}  // namespace content

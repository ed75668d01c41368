#include "content/ui/PlayScreens.h"

#include "content/ui/MenuColumn.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShrinkToFit.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "screens/AdditionButton.h"
#include "screens/MenuUI.h"
#include "screens/ModeGame.h"
#include "screens/PlayUI.h"
#include "screens/SlideToShoot.h"

using engine::GameObject;
using engine::TextAnchor;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace content {
namespace {

using namespace content::ui;
constexpr Image::Type kSliced = Image::Type::Sliced;

// ---- layout, canvas units (720 wide, 1280 high on a 9:16 screen, y up) ----
// The bars keep to the screen's top and bottom edges; on taller screens the room between them
// grows, on wider ones it shrinks and the menu's middle column shrinks with it.
namespace layout {
// Shared by both screens, so the coin counter stays put when they swap.
constexpr Vec2 kCoinPillPos{24.f, -24.f};
constexpr Vec2 kCoinPillSize{216.f, 76.f};
constexpr float kCoinIconSize = 60.f;
constexpr float kCoinFont = 40.f;

// HUD: one row beside the coin counter, so that the band where new balls slide in stays clear
// (its highest ball centre is 156 units below the top on a 3:4 screen).
constexpr float kHudTopHeight = 124.f;
constexpr Vec2 kLevelRowPos{118.f, -62.f};  // centre of the badges and the bar, from the top
constexpr Vec2 kLevelRowSize{452.f, 76.f};
constexpr float kBadgeSize = 76.f;
constexpr Vec2 kBarSize{284.f, 36.f};
constexpr float kBarInset = 6.f;
// The percentage sits on the bar; in survival the score shows there alone.
constexpr Vec2 kScorePillPos = kLevelRowPos;
constexpr Vec2 kScorePillSize{200.f, 36.f};
constexpr Vec2 kHudBestPos{266.f, -62.f};  // survival: at the row's right end, by the score
constexpr Vec2 kHudBestSize{156.f, 60.f};

// Menu
constexpr float kMenuTopHeight = 360.f;
constexpr float kRoundButton = 100.f;
constexpr float kColumnGap = 14.f;
constexpr Vec2 kModeAreaPos{0.f, -214.f};  // centre of the level card (and later the mode cards)
constexpr Vec2 kModeAreaSize{360.f, 116.f};
// The middle column: the title, the mode cards, the start prompt and its slide hint, laid out
// for a 9:16 screen where it stands from 300 to 930 above the bottom edge. It keeps to the room
// between the bars' contents (the level ribbon above, the upgrade cards below), centred in it,
// and shrinks when that room is shorter than the column.
constexpr Vec2 kColumnSize{720.f, 630.f};
constexpr float kColumnBase = 300.f;                // where the column's bottom edge stands at 9:16
constexpr float kMiddleTop = kMenuMiddleTop;        // below the level ribbon and the round buttons
constexpr float kMiddleBottom = kMenuMiddleBottom;  // above the upgrade cards and their glow
constexpr float kTitleY = 872.f - kColumnBase;      // from the column's bottom
constexpr Vec2 kTitleSize{680.f, 116.f};
constexpr float kModeCardY = 675.f - kColumnBase;  // between the title and the prompt
constexpr Vec2 kModeCardSize{400.f, 130.f};
constexpr float kPromptY = 500.f - kColumnBase;
constexpr Vec2 kPromptSize{470.f, 104.f};
// With the mode cards' slot shut (short screens, cards hidden): the title 50 units above the
// prompt, and the column that much shorter.
constexpr float kShutTitleY = kPromptY + kPromptSize.y / 2.f + 50.f + kTitleSize.y / 2.f;
constexpr float kShutColumnHeight = kShutTitleY + kTitleSize.y / 2.f;
constexpr float kMenuBottomHeight = 350.f;
constexpr Vec2 kCardSize{240.f, 196.f};  // leaves the cannon room between the cards
constexpr float kCardMargin = 12.f;
constexpr float kCardBottom = 26.f;
constexpr float kFlashGrow =
    50.f;  // the glow's ring lies 20 units inside its picture: this puts it just outside the card
}  // namespace layout

namespace art {
constexpr const char* kPill = "Images/UI/panel_dark";
constexpr const char* kPanel = "Images/UI/panel";
constexpr const char* kPanelBlue = "Images/UI/panel_blue";
constexpr const char* kCoin = "Images/UI/coin";
constexpr const char* kBarFrame = "Images/UI/progress_frame";
constexpr const char* kBarFill = "Images/UI/progress_fill";
constexpr const char* kGlow = "Images/UI/glow_frame";
}  // namespace art

// A dark pill with the coin icon and the amount.
Text* CoinCounter(RectTransform* parent, Image** icon) {
    RectTransform* pill =
        Node("Coins", parent, Anchor::TopLeft, layout::kCoinPillPos, layout::kCoinPillSize);
    AddImage(pill, art::kPill, kSliced);
    // Pivot in the middle: the flying coins end at the icon's position.
    RectTransform* iconRect = Node("ImageMyCoin", pill, Anchor::Left, Anchor::Center,
                                   {8.f + layout::kCoinIconSize / 2.f, 0.f},
                                   {layout::kCoinIconSize, layout::kCoinIconSize});
    *icon = AddImage(iconRect, art::kCoin);
    RectTransform* amount = Fill("TextCoin", pill);
    amount->SetOffsetMin({layout::kCoinIconSize + 18.f, 0.f});
    amount->SetOffsetMax({-14.f, 0.f});
    return AddText(amount, "0", layout::kCoinFont, TextAnchor::MiddleLeft, Palette::White);
}

// The press feedback of a button: the click, the shrink and the ring of `type`.
void AddPressEffect(Button* button, AdditionButton::EFFECT_TYPE type) {
    button->gameObject()->AddComponent<AdditionButton>()->EffectType = type;
}

// A round coloured button with a white glyph and the circular press ring.
Button* RoundButton(const char* name, RectTransform* parent, Vec2 anchor, Vec2 pos,
                    const char* colour, const char* icon) {
    RectTransform* rt =
        Node(name, parent, anchor, pos, {layout::kRoundButton, layout::kRoundButton});
    Button* button =
        AddButton(rt, std::string("Images/UI/button_round_") + colour, Image::Type::Simple);
    Icon("Icon", rt, std::string("Images/UI/icon_") + icon, layout::kRoundButton * 0.56f,
         {0.f, 3.f});
    AddPressEffect(button, AdditionButton::EFFECT_TYPE::CIRCLE);
    return button;
}

// ---- the HUD ----

PlayUI* BuildHud(RectTransform* canvas) {
    RectTransform* root = Fill("PlayUI", canvas);
    PlayUI* hud = root->gameObject()->AddComponent<PlayUI>();

    RectTransform* top = TopBand("Top", root, layout::kHudTopHeight);
    hud->Top = top;
    Image* coinIcon = nullptr;
    hud->TextCoin = CoinCounter(top, &coinIcon);

    // Level panel: the two badges and their numbers (the texts are the panel's own children).
    RectTransform* level = Node("LevelPanel", top, Anchor::Top, Anchor::Center,
                                layout::kLevelRowPos, layout::kLevelRowSize);
    const Vec2 badge{layout::kBadgeSize, layout::kBadgeSize};
    AddImage(Node("BadgeCurrent", level, Anchor::Left, {0.f, 0.f}, badge),
             "Images/UI/button_round_green");
    hud->TextCurrentLevel =
        AddText(Node("TextCurrentLevel", level, Anchor::Left, {6.f, 3.f}, badge - Vec2{12.f, 12.f}),
                "Lv 1", 24.f);
    // "Lv 999" and longer shrink to the badge.
    hud->TextCurrentLevel->SetBestFit(true, 12.f, 24.f);
    AddImage(Node("BadgeNext", level, Anchor::Right, {0.f, 0.f}, badge),
             "Images/UI/button_round_orange");
    hud->TextNextLevel =
        AddText(Node("TextNextLevel", level, Anchor::Right, {-6.f, 3.f}, badge - Vec2{12.f, 12.f}),
                "2", 32.f);
    hud->TextNextLevel->SetBestFit(true, 12.f, 32.f);

    // The bar between the badges, 0 to 100; it only shows progress, it takes no input.
    RectTransform* bar =
        Node("Progress", top, Anchor::Top, Anchor::Center, layout::kLevelRowPos, layout::kBarSize);
    AddImage(Fill("Background", bar), art::kBarFrame, kSliced);
    RectTransform* fillArea = Fill("FillArea", bar, layout::kBarInset);
    RectTransform* fill = Fill("Fill", fillArea);
    AddImage(fill, art::kBarFill, kSliced);
    auto* slider = bar->gameObject()->AddComponent<engine::ui::Slider>();
    slider->SetInteractable(false);
    slider->transition = engine::ui::Selectable::Transition::None;
    slider->SetRange(0.f, 100.f);
    slider->SetFillRect(fill);
    slider->SetValueWithoutNotify(0.f);
    hud->Progress = slider;

    // The percentage in a level, the score in survival: white (the play controller's colour).
    RectTransform* scorePill = Node("ScorePanel", top, Anchor::Top, Anchor::Center,
                                    layout::kScorePillPos, layout::kScorePillSize);
    hud->TextScore = Label("TextScore", scorePill, "0%", 26.f);

    // Survival: the best score where the level row stands.
    RectTransform* best = Node("HighScorePanel", top, Anchor::Top, Anchor::Center,
                               layout::kHudBestPos, layout::kHudBestSize);
    AddImage(best, art::kPill, kSliced);
    Label("Caption", best, "BEST", 18.f, TextAnchor::MiddleLeft, Palette::Gold, 10.f);
    hud->TextHighScore =
        Label("TextHighScore", best, "0", 28.f, TextAnchor::MiddleRight, Palette::White, 10.f);
    hud->TextHighScore->SetBestFit(true, 12.f, 28.f);
    best->gameObject()->SetActive(false);
    return hud;
}

// ---- the main menu ----

// One upgrade card: its price pill comes first, so the price is the button's first text.
struct UpgradeCard {
    Button* button = nullptr;
    Image* coinIcon = nullptr;
    Text* value = nullptr;
    GameObject* flash = nullptr;
};

UpgradeCard BuildUpgradeCard(const char* name, RectTransform* parent, bool left, const char* colour,
                             const char* icon, const char* title, const char* value) {
    UpgradeCard card;
    const Vec2 anchor = left ? Anchor::BottomLeft : Anchor::BottomRight;
    const float side = left ? layout::kCardMargin : -layout::kCardMargin;
    const float grow = layout::kFlashGrow;
    RectTransform* flash =
        Node("Flash", parent, anchor,
             {side - (left ? grow : -grow) / 2.f, layout::kCardBottom - grow / 2.f},
             {layout::kCardSize.x + grow, layout::kCardSize.y + grow});
    Image* glow = AddImage(flash, art::kGlow, kSliced);
    // The highlight breathes for as long as the menu lives, shown or not.
    engine::ui::UITweens::Fade(*glow, 0.35f, 0.6f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    card.flash = flash->gameObject();

    RectTransform* rt = Node(name, parent, anchor, {side, layout::kCardBottom}, layout::kCardSize);
    card.button = AddButton(rt, std::string("Images/UI/button_") + colour);
    AddPressEffect(card.button, AdditionButton::EFFECT_TYPE::RECTANGLE);

    RectTransform* price = Node("Price", rt, Anchor::Bottom, {0.f, 18.f}, {204.f, 64.f});
    AddImage(price, art::kPill, kSliced);
    RectTransform* priceText = Fill("TextPrice", price);
    priceText->SetOffsetMin({62.f, 0.f});
    priceText->SetOffsetMax({-12.f, 0.f});
    AddText(priceText, "20", 38.f, TextAnchor::MiddleCenter);
    card.coinIcon =
        AddImage(Node("ImageCoin", price, Anchor::Left, {8.f, 0.f}, {50.f, 50.f}), art::kCoin);

    Icon("Icon", rt, std::string("Images/UI/icon_") + icon, 62.f, {-74.f, 44.f});
    Text* caption = AddText(Node("Title", rt, Anchor::TopLeft, {84.f, -20.f}, {146.f, 32.f}), title,
                            27.f, TextAnchor::MiddleLeft);
    caption->SetColor(Color{1.f, 1.f, 1.f, 0.9f});
    card.value = AddText(Node("Value", rt, Anchor::TopLeft, {84.f, -54.f}, {146.f, 46.f}), value,
                         40.f, TextAnchor::MiddleLeft);
    return card;
}

// A big white title with a soft dark copy behind it, readable on light and dark backgrounds.
RectTransform* Title(RectTransform* parent, const char* text) {
    RectTransform* rt = Node("Title", parent, Anchor::Bottom, Anchor::Center,
                             {0.f, layout::kTitleY}, layout::kTitleSize);
    Label("Shadow", rt, text, 100.f, TextAnchor::MiddleCenter, Color{0.08f, 0.1f, 0.25f, 0.45f})
        ->rectTransform()
        ->SetAnchoredPosition({4.f, -7.f});
    Label("Text", rt, text, 100.f);
    return rt;
}

// One card of the mode switch: a panel with an icon, a caption and a big label.
RectTransform* ModeCard(const char* name, RectTransform* window, const char* panel,
                        const char* icon, const char* caption, const char* value, Text** label) {
    RectTransform* card = Fill(name, window);
    AddImage(card, panel, kSliced);
    Icon("Icon", card, icon, 64.f, {-138.f, 4.f});
    Text* title =
        AddText(Node("Caption", card, Anchor::Center, {30.f, 30.f}, {280.f, 36.f}), caption, 28.f);
    title->SetColor(Color{1.f, 1.f, 1.f, 0.9f});
    Text* big =
        AddText(Node("Value", card, Anchor::Center, {30.f, -14.f}, {280.f, 64.f}), value, 54.f);
    if (label) *label = big;
    return card;
}

// The mode switch: the normal card in the window, the survival and locked cards waiting
// outside it on the right; the whole window is the switch, its arrows at the sides. The menu
// shows or hides it whenever it opens.
ModeGame* BuildModeGame(RectTransform* parent) {
    RectTransform* holder = Node("ModeGame", parent, Anchor::Bottom, Anchor::Center,
                                 {0.f, layout::kModeCardY}, layout::kModeCardSize);
    ModeGame* mode = holder->gameObject()->AddComponent<ModeGame>();
    RectTransform* window = Fill("Window", holder);
    window->gameObject()->AddComponent<engine::ui::RectMask2D>();
    mode->RectMask = window;
    const float outside = layout::kModeCardSize.x;
    Text* level = nullptr;
    mode->GoChalenger = ModeCard("GoChalenger", window, art::kPanelBlue, "Images/UI/icon_level",
                                 "NORMAL MODE", "Lv 1", &level);
    mode->TextLevel = level;
    Text* best = nullptr;
    RectTransform* survival = ModeCard("GoSurvival", window, "Images/UI/button_red",
                                       "Images/UI/icon_survival", "SURVIVAL", "0", &best);
    survival->SetAnchoredPosition({outside, 0.f});
    survival->gameObject()->SetActive(false);
    mode->GoSurvival = survival;
    mode->TextHighScore = best;
    RectTransform* locked = ModeCard("GoSurvivalDisable", window, "Images/UI/button_grey",
                                     "Images/UI/icon_lock", "SURVIVAL", "Lv 10", nullptr);
    locked->SetAnchoredPosition({outside, 0.f});
    locked->gameObject()->SetActive(false);
    mode->GoSurvivalDisable = locked;
    // The press area lies over the cards so that it takes the pointer before the start control.
    RectTransform* press = Fill("Button", holder);
    mode->Button = AddButton(press, "", Image::Type::Simple);
    if (Image* face = press->gameObject()->GetComponent<Image>()) face->SetColor(Color::Clear());
    AddPressEffect(mode->Button.Get(), AdditionButton::EFFECT_TYPE::RECTANGLE);
    // The arrows belong to the press area: a press on either switches the mode, as the card does.
    // Each takes the pointer over the card's height, from the card's edge to just past the arrow.
    const float arrowX = layout::kModeCardSize.x * 0.5f + 30.f;
    for (const bool left : {true, false}) {
        const float x = left ? -arrowX : arrowX;
        RectTransform* hit = Node(left ? "PreModeArea" : "NextModeArea", press, Anchor::Center,
                                  {x, 0.f}, {2.f * 30.f + 20.f, layout::kModeCardSize.y});
        AddImage(hit, "", Image::Type::Simple, Color::Clear(), true);
        Image* arrow = Icon(left ? "PreMode" : "NextMode", hit,
                            left ? "Images/UI/icon_arrow_left" : "Images/UI/icon_arrow_right", 44.f,
                            {0.f, 0.f});
        (left ? mode->PreMode : mode->NextMode) = arrow;
    }
    return mode;
}

MenuUI* BuildMenu(RectTransform* canvas) {
    RectTransform* root = Fill("MenuUI", canvas);
    MenuUI* menu = root->gameObject()->AddComponent<MenuUI>();
    for (const char* coin : {"Images/GamePlay/coin1", "Images/GamePlay/coin2",
                             "Images/GamePlay/coin3", "Images/GamePlay/coin4"})
        if (const engine::Sprite* s = engine::Sprites::Get(coin)) menu->CoinSprites.push_back(s);

    // Centre first, so the bars' buttons lie above its start control.
    RectTransform* center = Fill("Center", root);
    center->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    menu->Center = center;
    {
        // The start control: a press anywhere between the bars starts the run.
        RectTransform* start = Fill("StartControl", center);
        AddImage(start, "", Image::Type::Simple, Color::Clear(), true);
        auto* trigger = start->gameObject()->AddComponent<engine::ui::EventTrigger>();
        engine::Ref<MenuUI> target(menu);
        trigger->AddListener(engine::ui::PointerEventType::PointerDown,
                             [target](engine::ui::PointerEventData&) {
                                 if (target) target->StartGame();
                             });

        RectTransform* middle = Fill("Middle", center);
        middle->SetOffsetMin({0.f, layout::kMiddleBottom});
        middle->SetOffsetMax({0.f, -layout::kMiddleTop});
        RectTransform* column =
            Node("Column", middle, Anchor::Center, {0.f, 0.f}, layout::kColumnSize);
        auto* fit = column->gameObject()->AddComponent<engine::ui::ShrinkToFit>();
        fit->SetNeeded(layout::kColumnSize);

        RectTransform* title = Title(column, "KESTRONY");
        menu->ModeGame = BuildModeGame(column);
        auto* layoutColumn = column->gameObject()->AddComponent<MenuColumn>();
        layoutColumn->Title = title;
        layoutColumn->ModeCards = menu->ModeGame->gameObject();
        layoutColumn->Fit = fit;
        layoutColumn->OpenHeight = layout::kColumnSize.y;
        layoutColumn->OpenTitleY = layout::kTitleY;
        layoutColumn->ShutHeight = layout::kShutColumnHeight;
        layoutColumn->ShutTitleY = layout::kShutTitleY;

        RectTransform* prompt = Node("SwipeToPlay", column, Anchor::Bottom, Anchor::Center,
                                     {0.f, layout::kPromptY}, layout::kPromptSize);
        AddImage(prompt, art::kPanel, kSliced);
        menu->TextSwipeToPlay = Label("TextSwipeToPlay", prompt, "SWIPE TO PLAY", 46.f,
                                      TextAnchor::MiddleCenter, Color{0.15f, 0.15f, 0.15f, 1.f});
        // The slide hint under the prompt: the track, the trailing marks behind the hand (1
        // nearest it) and the hand, looping.
        RectTransform* hint = Node("SlideToShoot", column, Anchor::Bottom, Anchor::Center,
                                   {0.f, layout::kPromptY - 112.f}, {320.f, 40.f});
        auto* slide = hint->gameObject()->AddComponent<SlideToShoot>();
        slide->ImageBar = AddImage(hint, "Images/UI/slide_bar", kSliced);
        slide->ImageSwoosh3 = Icon("Swoosh3", hint, "Images/UI/swoosh", 40.f, {12.f, 0.f});
        slide->ImageSwoosh2 = Icon("Swoosh2", hint, "Images/UI/swoosh", 44.f, {50.f, 0.f});
        slide->ImageSwoosh1 = Icon("Swoosh1", hint, "Images/UI/swoosh", 48.f, {88.f, 0.f});
        slide->ImageHand = Icon("Hand", hint, "Images/UI/hand", 96.f, {120.f, -38.f});
    }

    RectTransform* top = TopBand("Top", root, layout::kMenuTopHeight);
    menu->Top = top;
    {
        Image* coinIcon = nullptr;
        menu->TextCoin = CoinCounter(top, &coinIcon);
        menu->ImageMyCoin = coinIcon;

        const float step = layout::kRoundButton + layout::kColumnGap;
        const float firstY = layout::kCoinPillPos.y - layout::kCoinPillSize.y - layout::kColumnGap;
        menu->ButtonShopCanon =
            RoundButton("ButtonShopCanon", top, Anchor::TopLeft, {24.f, firstY}, "orange", "shop");
        menu->ButtonDailyMission = RoundButton("ButtonDailyMission", top, Anchor::TopLeft,
                                               {24.f, firstY - step}, "purple", "mission");
        RectTransform* dot =
            Node("ImageDot", RectTransform::Of(menu->ButtonDailyMission->gameObject()),
                 Anchor::TopRight, Anchor::Center, {-12.f, -12.f}, {44.f, 44.f});
        menu->ImageDot = AddImage(dot, "Images/UI/badge");
        dot->gameObject()->SetActive(false);

        menu->ButtonSetting =
            RoundButton("ButtonSetting", top, Anchor::TopRight, {-24.f, -24.f}, "blue", "settings");
        menu->ButtonRank = RoundButton("ButtonRank", top, Anchor::TopRight, {-24.f, -24.f - step},
                                       "green", "leaderboard");

        // The card window in the middle: the level card now, the mode cards beside it later.
        RectTransform* mode = Node("ModeArea", top, Anchor::Top, Anchor::Center,
                                   layout::kModeAreaPos, layout::kModeAreaSize);
        RectTransform* level = Fill("LevelPanel", mode);
        AddImage(level, "Images/UI/ribbon_orange", kSliced);
        menu->TextLevel = AddText(
            Node("TextLevel", level, Anchor::Center, {0.f, 6.f}, {300.f, 90.f}), "Lv 1", 60.f);
        RectTransform* best = Fill("HighScorePanel", mode);
        AddImage(best, "Images/UI/ribbon_blue", kSliced);
        Label("Caption", best, "BEST", 30.f, TextAnchor::MiddleLeft, Palette::Gold, 74.f)
            ->rectTransform()
            ->SetAnchoredPosition({0.f, 6.f});
        menu->TextHighScore =
            AddText(Node("TextHighScore", best, Anchor::Center, {40.f, 6.f}, {190.f, 90.f}), "0",
                    52.f, TextAnchor::MiddleCenter);
        best->gameObject()->SetActive(false);
    }

    RectTransform* bottom = BottomBand("Bottom", root, layout::kMenuBottomHeight);
    menu->Bottom = bottom;
    {
        UpgradeCard speed =
            BuildUpgradeCard("ButonUpgradeSpeed", bottom, true, "blue", "speed", "SPEED", "5 bps");
        menu->ButonUpgradeSpeed = speed.button;
        menu->ImageCoinSpeed = speed.coinIcon;
        menu->TextFireSpeed = speed.value;
        menu->FlashSpeed = speed.flash;
        UpgradeCard power = BuildUpgradeCard("ButtonUpgradePower", bottom, false, "orange", "power",
                                             "POWER", "100%");
        menu->ButtonUpgradePower = power.button;
        menu->ImageCoinPower = power.coinIcon;
        menu->TextFirePower = power.value;
        menu->FlashPower = power.flash;

        // The first-loss hint over the speed card, with its bobbing arrow pointing down at it.
        RectTransform* tip = Node("ImageTutUpgrade", bottom, Anchor::BottomLeft, Anchor::Bottom,
                                  {layout::kCardMargin + layout::kCardSize.x / 2.f,
                                   layout::kCardBottom + layout::kCardSize.y + 62.f},
                                  {230.f, 62.f});
        menu->ImageTutUpgrade = AddImage(tip, art::kPill, kSliced);
        Label("Text", tip, "UPGRADE!", 32.f, TextAnchor::MiddleCenter, Palette::Gold);
        // A hand turned upside down points at the card. (A quarter turn would read better as an
        // arrow, but SDL's software renderer draws quarter-turned quads unturned.)
        RectTransform* arrow =
            Node("ImageArrow", tip, Anchor::Bottom, Anchor::Center, {0.f, -30.f}, {58.f, 58.f});
        menu->ImageArrow = AddImage(arrow, "Images/UI/hand");
        arrow->transform().SetLocalRotation(180.f);
        tip->gameObject()->SetActive(false);
    }
    return menu;
}

}  // namespace

PlayScreens BuildPlayScreens(GameObject* parent) {
    engine::World::BuildScope scope(engine::World::Current());
    PlayScreens screens;
    screens.Canvas = engine::ui::Canvas::Create("PlayScreens", kPlayScreensSortOrder);
    if (parent) screens.Canvas->transform().SetParent(&parent->transform(), false);
    RectTransform* canvas = screens.Canvas->rectTransform();
    screens.PlayUI = BuildHud(canvas);
    screens.MenuUI = BuildMenu(canvas);
    return screens;
}

}  // namespace content

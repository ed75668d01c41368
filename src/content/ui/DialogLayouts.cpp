#include "content/ui/DialogLayouts.h"

#include <memory>
#include <string>

#include "content/ui/PlayScreens.h"
#include "content/ui/ShopLayout.h"
#include "content/ui/UiKit.h"
#include "dialogs/DialogDailyMission.h"
#include "dialogs/DialogGameOver.h"
#include "dialogs/DialogLevelClear.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogQuit.h"
#include "dialogs/DialogRateUs.h"
#include "dialogs/DialogSecondChance.h"
#include "dialogs/DialogSetting.h"
#include "dialogs/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShrinkToFit.h"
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

using namespace content::ui;
constexpr Image::Type kSliced = Image::Type::Sliced;

// ---- look, canvas units (720 wide, 1280 high on a 9:16 screen, y up) ----
namespace look {
// The room a panel keeps from the screen's edges; a screen too short (or narrow) for a panel,
// its decorations and this margin shrinks the whole dialog.
constexpr float kScreenMargin = 24.f;
constexpr Color kBackdrop{0.04f, 0.06f, 0.17f, 0.72f};
constexpr Color kTitleShadow{0.08f, 0.1f, 0.25f, 0.35f};
constexpr float kRibbonHeight = 124.f;
constexpr float kTitleFont = 50.f;
constexpr float kCaptionFont = 34.f;
constexpr float kButtonFont = 46.f;
}  // namespace look

namespace art {
constexpr const char* kPanel = "Images/UI/panel";
constexpr const char* kInset = "Images/UI/panel_inset";
constexpr const char* kCard = "Images/UI/panel_blue";
constexpr const char* kCoin = "Images/UI/coin";
constexpr const char* kStar = "Images/UI/star";
constexpr const char* kConfetti = "Images/Effect/confetti";
}  // namespace art

struct Frame {
    RectTransform* root = nullptr;
    RectTransform* group = nullptr;  // the panel
};

// The parts every dialog shares: the popup's rectangle over the whole layer (with a canvas group,
// so a closing dialog acts on no press), the backdrop that takes every press, and the panel.
// `dim` false: a clear backdrop that lets presses through (the toast). `above`: how far the
// panel's decorations rise above its top edge; the dialog shrinks on a screen that cannot hold
// the panel centred with them.
template <class T>
T* PopupFrame(GameObject& go, Vec2 panelSize, Frame& frame, bool dim = true, float above = 0.f) {
    RectTransform* root = RectTransform::Ensure(&go);
    root->Stretch();
    go.AddComponent<engine::ui::CanvasGroup>();
    go.AddComponent<engine::ui::ShrinkToFit>()->SetNeeded(
        {panelSize.x + 2.f * look::kScreenMargin, panelSize.y + 2.f * (above + look::kScreenMargin)});
    Image* blur = AddImage(Fill("BackgroundBlur", root), "", Image::Type::Simple,
                           dim ? look::kBackdrop : Color::Clear(), dim);
    RectTransform* group = Node("Group", root, Anchor::Center, {0.f, 0.f}, panelSize);
    T* popup = go.AddComponent<T>();
    popup->Group = group;
    popup->BackgroundBlur = blur;
    frame.root = root;
    frame.group = group;
    return popup;
}

// The white panel with a ribbon title across its top edge.
void Panel(RectTransform* group, const char* ribbon, const char* title) {
    AddImage(Fill("Panel", group), art::kPanel, kSliced);
    RectTransform* band = Node("Title", group, Anchor::Top, Anchor::Center, {0.f, -6.f},
                               {group->sizeDelta().x - 40.f, look::kRibbonHeight});
    AddImage(band, std::string("Images/UI/ribbon_") + ribbon, kSliced);
    RectTransform* text = Node("Text", band, Anchor::Center, {0.f, 8.f}, {band->sizeDelta().x - 150.f, 80.f});
    // Long titles shrink to stay between the ribbon's folds.
    Text* shadow = Label("Shadow", text, title, look::kTitleFont, TextAnchor::MiddleCenter, look::kTitleShadow);
    shadow->rectTransform()->SetAnchoredPosition({2.f, -4.f});
    shadow->SetBestFit(true, 30.f, look::kTitleFont);
    Label("Text", text, title, look::kTitleFont)->SetBestFit(true, 30.f, look::kTitleFont);
}

Text* Caption(const char* name, RectTransform* group, float y, const char* text, float font = look::kCaptionFont,
              Color color = Palette::SoftInk) {
    RectTransform* rt = Node(name, group, Anchor::Top, Anchor::Center, {0.f, y}, {group->sizeDelta().x - 60.f, font * 1.4f});
    return AddText(rt, text, font, TextAnchor::MiddleCenter, color);
}

// A coloured button centred `y` above the panel's bottom edge, with an optional glyph before
// its label, and the rectangular press ring.
Button* TextButton(const char* name, RectTransform* group, float y, Vec2 size, const char* colour, const char* text,
                   const char* icon = nullptr, float font = look::kButtonFont) {
    RectTransform* rt = Node(name, group, Anchor::Bottom, Anchor::Center, {0.f, y}, size);
    Button* button = AddButton(rt, std::string("Images/UI/button_") + colour);
    button->gameObject()->AddComponent<AdditionButton>()->EffectType = AdditionButton::EFFECT_TYPE::RECTANGLE;
    RectTransform* label = Fill("Label", rt);
    label->SetOffsetMin({icon ? 84.f : 16.f, 8.f});
    label->SetOffsetMax({-16.f, 0.f});
    AddText(label, text, font);
    if (icon) {
        RectTransform* glyph = Node("Icon", rt, Anchor::Left, Anchor::Center, {56.f, 5.f}, {64.f, 64.f});
        AddImage(glyph, std::string("Images/UI/icon_") + icon)->SetPreserveAspect(true);
    }
    return button;
}

// A light rounded cell across the panel, centred `y` below its top edge.
RectTransform* Cell(const char* name, RectTransform* group, float y, Vec2 size) {
    RectTransform* rt = Node(name, group, Anchor::Top, Anchor::Center, {0.f, y}, size);
    AddImage(rt, art::kInset, kSliced);
    return rt;
}

// A coin and an amount, centred together in `cell`.
Text* CoinAmount(RectTransform* cell, float font, Color color) {
    const float icon = font * 1.3f;
    AddImage(Node("Coin", cell, Anchor::Left, Anchor::Center, {icon / 2.f + 26.f, 0.f}, {icon, icon}), art::kCoin);
    RectTransform* amount = Fill("TextCoin", cell);
    amount->SetOffsetMin({icon + 40.f, 0.f});
    amount->SetOffsetMax({-26.f, 0.f});
    return AddText(amount, "0", font, TextAnchor::MiddleCenter, color);
}

// ---- the dialogs ----

void BuildToast(GameObject& go) {
    Frame f;
    auto* toast = PopupFrame<Toast>(go, {600.f, 100.f}, f, false);
    // At the top of the menu's middle room, over the title or the sky above it, so that it never
    // hides the start prompt or the mode cards: centred in a band 120 units high just below the
    // room's top edge (the slide keeps this height).
    RectTransform* band = TopBand("Band", f.root, 120.f);
    band->SetAnchoredPosition({0.f, -kMenuMiddleTop});
    f.group->transform().SetParent(&band->transform(), false);
    f.group->SetAnchoredPosition({0.f, 0.f});
    // The blue card at a smaller border, so its rounded corners fit the short height. The card
    // takes the presses made on it; the rest of the screen stays in play.
    AddImage(Fill("Pill", f.group), art::kCard, kSliced, Palette::White, true)->SetPixelsPerUnitMultiplier(1.4f);
    toast->Text = Label("Text", f.group, "", 36.f, TextAnchor::MiddleCenter, Palette::White, 28.f);
}

void BuildLevelClear(GameObject& go) {
    Frame f;
    // The stars rise 202 units above the panel (the middle one: 124 + 156 / 2).
    auto* dialog = PopupFrame<DialogLevelClear>(go, {600.f, 720.f}, f, true, 202.f);
    dialog->RectTransform = f.root;
    dialog->Firework = engine::Sprites::Get(art::kConfetti);
    RectTransform* g = f.group;

    // Three stars above the ribbon: the celebration.
    struct StarPlace {
        float x, y, size, tilt;
    };
    for (const StarPlace& s : {StarPlace{-150.f, 84.f, 118.f, 18.f}, StarPlace{150.f, 84.f, 118.f, -18.f},
                               StarPlace{0.f, 124.f, 156.f, 0.f}}) {
        RectTransform* star = Node("Star", g, Anchor::Top, Anchor::Center, {s.x, s.y}, {s.size, s.size});
        AddImage(star, art::kStar)->SetPreserveAspect(true);
        star->transform().SetLocalRotation(s.tilt);
    }
    Panel(g, "orange", "LEVEL CLEAR!");

    Caption("Caption", g, -126.f, "LEVEL");
    RectTransform* badge = Node("Badge", g, Anchor::Top, Anchor::Center, {0.f, -268.f}, {212.f, 212.f});
    AddImage(badge, "Images/UI/button_round_blue");
    // The number's rest place is the badge's centre (local x 0): the flip slides it from there.
    dialog->TextLevel = AddText(Node("TextLevel", badge, Anchor::Center, {0.f, 6.f}, {200.f, 150.f}), "1", 112.f);

    Caption("CaptionBonus", g, -420.f, "BONUS");
    RectTransform* bonus = Cell("Bonus", g, -492.f, {300.f, 96.f});
    dialog->TextCoinBonus = CoinAmount(bonus, 54.f, Palette::Ink);

    dialog->ButtonContinue = TextButton("ButtonContinue", g, 96.f, {400.f, 116.f}, "green", "CONTINUE");
}

void BuildGameOver(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogGameOver>(go, {600.f, 800.f}, f);
    RectTransform* g = f.group;
    Panel(g, "blue", "GAME OVER");

    Caption("CaptionScore", g, -124.f, "SCORE");
    dialog->TextScore = AddText(Node("TextScore", g, Anchor::Top, Anchor::Center, {0.f, -208.f}, {520.f, 120.f}),
                                "0%", 104.f, TextAnchor::MiddleCenter, Palette::Ink);

    RectTransform* best = Cell("Best", g, -318.f, {380.f, 80.f});
    Label("Caption", best, "BEST", 32.f, TextAnchor::MiddleLeft, Palette::SoftInk, 30.f);
    dialog->TextHightScore = Label("TextHightScore", best, "0%", 42.f, TextAnchor::MiddleRight, Palette::Ink, 30.f);

    Caption("CaptionCoins", g, -398.f, "COINS");
    RectTransform* coins = Cell("Coins", g, -466.f, {380.f, 96.f});
    dialog->TextCoin = CoinAmount(coins, 52.f, Palette::Ink);

    dialog->ButtonX2Coin = TextButton("ButtonX2Coin", g, 218.f, {440.f, 120.f}, "orange", "x2 COINS", "video");
    AdButton::Attach(dialog->ButtonX2Coin.Get());
    dialog->ButtonContinue = TextButton("ButtonContinue", g, 84.f, {340.f, 100.f}, "green", "CONTINUE", nullptr, 40.f);
}

void BuildSecondChance(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogSecondChance>(go, {600.f, 680.f}, f);
    RectTransform* g = f.group;
    Panel(g, "orange", "SECOND CHANCE");

    Caption("Caption", g, -126.f, "Keep playing from here?");
    RectTransform* clock = Node("Countdown", g, Anchor::Top, Anchor::Center, {0.f, -300.f}, {220.f, 220.f});
    AddImage(clock, "Images/UI/button_round_orange");
    dialog->TextTime = AddText(Node("TextTime", clock, Anchor::Center, {0.f, 6.f}, {200.f, 160.f}), "4", 124.f);

    Caption("Hint", g, -462.f, "Watch a video to continue", 30.f);
    dialog->ButtonSecondChance = TextButton("ButtonSecondChance", g, 100.f, {440.f, 120.f}, "green", "CONTINUE", "video");
    AdButton::Attach(dialog->ButtonSecondChance.Get());
}

// A dialog of a later feature: its title, a line saying it is on its way and a close button.
template <class T>
void BuildPlaceholder(GameObject& go, const char* title, const char* message, engine::Ref<Button> T::*close) {
    Frame f;
    auto* dialog = PopupFrame<T>(go, {580.f, 440.f}, f);
    Panel(f.group, "blue", title);
    RectTransform* text = Node("Message", f.group, Anchor::Center, {0.f, 14.f}, {480.f, 120.f});
    Text* label = AddText(text, message, 36.f, TextAnchor::MiddleCenter, Palette::SoftInk);
    label->SetWrap(true);
    dialog->*close = TextButton("ButtonClose", f.group, 84.f, {260.f, 100.f}, "green", "OK");
}

// A button over the whole backdrop, under the panel: a tap beside the panel's own buttons.
Button* BackdropButton(Image* backdrop) { return backdrop->gameObject()->AddComponent<Button>(); }

// Button `button` moved `x` off the panel's centre line.
void ShiftX(Button* button, float x) {
    RectTransform* rt = RectTransform::Of(button->gameObject());
    rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

void BuildPause(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogPause>(go, {580.f, 560.f}, f);
    RectTransform* g = f.group;
    Panel(g, "blue", "Paused");
    Caption("Caption", g, -150.f, "Tap anywhere to resume");
    dialog->ButtonBackdrop = BackdropButton(dialog->BackgroundBlur.Get());
    dialog->ButtonResume =
        TextButton("ButtonResume", g, 218.f, {440.f, 120.f}, "green", "RESUME", "play");
    dialog->ButtonMenu =
        TextButton("ButtonMenu", g, 84.f, {340.f, 100.f}, "blue", "MENU", "home", 40.f);
}

void BuildQuit(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogQuit>(go, {580.f, 440.f}, f);
    RectTransform* g = f.group;
    Panel(g, "orange", "Quit Kestrony?");
    dialog->TextCaption = Caption("Caption", g, -160.f, "Your progress is saved.");
    dialog->ButtonBackdrop = BackdropButton(dialog->BackgroundBlur.Get());
    dialog->ButtonQuit =
        TextButton("ButtonQuit", g, 84.f, {240.f, 100.f}, "red", "QUIT", nullptr, 40.f);
    ShiftX(dialog->ButtonQuit.Get(), -130.f);
    dialog->ButtonCancel =
        TextButton("ButtonCancel", g, 84.f, {240.f, 100.f}, "green", "CANCEL", nullptr, 40.f);
    ShiftX(dialog->ButtonCancel.Get(), 130.f);
}

void Register(const char* path, engine::Prefab::Builder build) {
    const std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
    engine::Resources::Register<engine::Prefab>(
        path, [name, build] { return std::make_shared<engine::Prefab>(name, build); });
}

const engine::Prefab* Template(const char* path) { return engine::Resources::Load<engine::Prefab>(path); }

}  // namespace

void RegisterDialogTemplates() {
    namespace t = dialog_templates;
    Register(t::kToast, BuildToast);
    Register(t::kLevelClear, BuildLevelClear);
    Register(t::kSecondChance, BuildSecondChance);
    Register(t::kGameOver, BuildGameOver);
    RegisterShopTemplates();
    Register(t::kShopCanon, BuildShopCanon);
    Register(t::kSetting, [](GameObject& go) {
        BuildPlaceholder(go, "SETTINGS", "Settings are on their way!", &DialogSetting::ButtonClose);
    });
    Register(t::kRateUs, [](GameObject& go) {
        BuildPlaceholder(go, "THANK YOU!", "Thanks for playing Kestrony!", &DialogRateUs::ButtonClose);
    });
    Register(t::kDailyMission, [](GameObject& go) {
        BuildPlaceholder(go, "MISSIONS", "Daily missions are on their way!", &DialogDailyMission::ButtonClose);
    });
    Register(t::kPause, BuildPause);
    Register(t::kQuit, BuildQuit);
}

DialogManager* BuildDialogLayer(GameObject* parent) {
    engine::World::BuildScope scope(engine::World::Current());
    engine::ui::Canvas* canvas = engine::ui::Canvas::Create("DialogManager", kDialogSortOrder);
    GameObject* layer = canvas->gameObject();
    if (parent) layer->transform().SetParent(&parent->transform(), false);
    auto* manager = layer->AddComponent<DialogManager>();
    namespace t = dialog_templates;
    manager->ToastPrefabs = Template(t::kToast);
    manager->LevelClearPrefabs = Template(t::kLevelClear);
    manager->SecondChancePrefab = Template(t::kSecondChance);
    manager->GameOverPrefab = Template(t::kGameOver);
    manager->ShopCanonPrefab = Template(t::kShopCanon);
    manager->SettingPrefab = Template(t::kSetting);
    manager->RateUsPrefab = Template(t::kRateUs);
    manager->DailyMission = Template(t::kDailyMission);
    manager->PausePrefab = Template(t::kPause);
    manager->QuitPrefab = Template(t::kQuit);
    // The idle earnings and the daily reward have no panel yet: they are made bare.
    return manager;
}

}  // namespace content

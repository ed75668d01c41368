#include "content/ui/DialogLayouts.h"

#include <memory>
#include <string>

#include "content/templates/EffectTemplates.h"
#include "content/ui/CloudSaveLayout.h"
#include "content/ui/DialogKit.h"
#include "content/ui/PlayScreens.h"
#include "content/ui/RewardDialogLayouts.h"
#include "content/ui/ShopLayout.h"
#include "content/ui/UiKit.h"
#include "dialogs/DialogGameOver.h"
#include "dialogs/DialogLevelClear.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogQuit.h"
#include "dialogs/DialogSecondChance.h"
#include "dialogs/Toast.h"
#include "effects/SnowBackground.h"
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
using namespace content::dialog_kit;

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
    AddImage(Fill("Pill", f.group), art::kCard, kSliced, Palette::White, true)
        ->SetPixelsPerUnitMultiplier(1.4f);
    toast->Text = Label("Text", f.group, "", 36.f, TextAnchor::MiddleCenter, Palette::White, 28.f);
}

void BuildLevelClear(GameObject& go) {
    Frame f;
    // The stars rise 202 units above the panel (the middle one: 124 + 156 / 2).
    auto* dialog = PopupFrame<DialogLevelClear>(go, {600.f, 720.f}, f, true, 202.f);
    dialog->RectTransform = f.root;
    dialog->Firework = engine::Sprites::Get(art::kConfetti);
    RectTransform* g = f.group;
    // Snow falls over the dimmed field, behind the panel.
    RectTransform* snow = Fill("Snow", f.root);
    snow->transform().SetSiblingIndex(g->transform().GetSiblingIndex());
    auto* flakes = snow->gameObject()->AddComponent<SnowBackground>();
    flakes->ImageSnow = engine::Resources::Load<engine::Prefab>(templates::kEffectSnowflake);
    flakes->RectTransform = snow;

    // Three stars above the ribbon: the celebration.
    struct StarPlace {
        float x, y, size, tilt;
    };
    for (const StarPlace& s :
         {StarPlace{-150.f, 84.f, 118.f, 18.f}, StarPlace{150.f, 84.f, 118.f, -18.f},
          StarPlace{0.f, 124.f, 156.f, 0.f}}) {
        RectTransform* star =
            Node("Star", g, Anchor::Top, Anchor::Center, {s.x, s.y}, {s.size, s.size});
        AddImage(star, art::kStar)->SetPreserveAspect(true);
        star->transform().SetLocalRotation(s.tilt);
    }
    Panel(g, "orange", "LEVEL CLEAR!");

    Caption("Caption", g, -126.f, "LEVEL");
    RectTransform* badge =
        Node("Badge", g, Anchor::Top, Anchor::Center, {0.f, -268.f}, {212.f, 212.f});
    AddImage(badge, "Images/UI/button_round_blue");
    // The number's rest place is the badge's centre (local x 0): the flip slides it from there.
    dialog->TextLevel =
        AddText(Node("TextLevel", badge, Anchor::Center, {0.f, 6.f}, {200.f, 150.f}), "1", 112.f);

    Caption("CaptionBonus", g, -420.f, "BONUS");
    RectTransform* bonus = Cell("Bonus", g, -492.f, {300.f, 96.f});
    dialog->TextCoinBonus = CoinAmount(bonus, 54.f, Palette::Ink);

    dialog->ButtonContinue =
        TextButton("ButtonContinue", g, 96.f, {400.f, 116.f}, "green", "CONTINUE");
}

void BuildGameOver(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogGameOver>(go, {600.f, 800.f}, f);
    RectTransform* g = f.group;
    Panel(g, "blue", "GAME OVER");

    Caption("CaptionScore", g, -124.f, "SCORE");
    dialog->TextScore =
        AddText(Node("TextScore", g, Anchor::Top, Anchor::Center, {0.f, -208.f}, {520.f, 120.f}),
                "0%", 104.f, TextAnchor::MiddleCenter, Palette::Ink);

    RectTransform* best = Cell("Best", g, -318.f, {380.f, 80.f});
    Label("Caption", best, "BEST", 32.f, TextAnchor::MiddleLeft, Palette::SoftInk, 30.f);
    dialog->TextHightScore =
        Label("TextHightScore", best, "0%", 42.f, TextAnchor::MiddleRight, Palette::Ink, 30.f);

    Caption("CaptionCoins", g, -398.f, "COINS");
    RectTransform* coins = Cell("Coins", g, -466.f, {380.f, 96.f});
    dialog->TextCoin = CoinAmount(coins, 52.f, Palette::Ink);

    dialog->ButtonX2Coin =
        TextButton("ButtonX2Coin", g, 218.f, {440.f, 120.f}, "orange", "x2 COINS", "video");
    AdButton::Attach(dialog->ButtonX2Coin.Get());
    dialog->ButtonContinue =
        TextButton("ButtonContinue", g, 84.f, {340.f, 100.f}, "green", "CONTINUE", nullptr, 40.f);
}

void BuildSecondChance(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogSecondChance>(go, {600.f, 680.f}, f);
    RectTransform* g = f.group;
    Panel(g, "orange", "SECOND CHANCE");

    Caption("Caption", g, -126.f, "Keep playing from here?");
    RectTransform* clock =
        Node("Countdown", g, Anchor::Top, Anchor::Center, {0.f, -300.f}, {220.f, 220.f});
    AddImage(clock, "Images/UI/button_round_orange");
    dialog->TextTime =
        AddText(Node("TextTime", clock, Anchor::Center, {0.f, 6.f}, {200.f, 160.f}), "4", 124.f);

    Caption("Hint", g, -462.f, "Watch a video to continue", 30.f);
    dialog->ButtonSecondChance =
        TextButton("ButtonSecondChance", g, 100.f, {440.f, 120.f}, "green", "CONTINUE", "video");
    AdButton::Attach(dialog->ButtonSecondChance.Get());
}

void BuildPause(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogPause>(go, {580.f, 560.f}, f);
    RectTransform* g = f.group;
    Panel(g, "blue", "PAUSED");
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
    Panel(g, "orange", "QUIT KESTRONY?");
    dialog->TextCaption = Caption("Caption", g, -160.f, "Your progress is saved.");
    dialog->ButtonBackdrop = BackdropButton(dialog->BackgroundBlur.Get());
    dialog->ButtonQuit =
        TextButton("ButtonQuit", g, 84.f, {240.f, 100.f}, "red", "QUIT", nullptr, 40.f);
    ShiftX(dialog->ButtonQuit.Get(), -130.f);
    dialog->ButtonCancel =
        TextButton("ButtonCancel", g, 84.f, {240.f, 100.f}, "green", "CANCEL", nullptr, 40.f);
    ShiftX(dialog->ButtonCancel.Get(), 130.f);
}

}  // namespace

void RegisterDialogTemplates() {
    namespace t = dialog_templates;
    Register(t::kToast, BuildToast);
    Register(t::kLevelClear, BuildLevelClear);
    Register(t::kSecondChance, BuildSecondChance);
    Register(t::kGameOver, BuildGameOver);
    RegisterShopTemplates();
    Register(t::kShopCanon, BuildShopCanon);
    Register(t::kPause, BuildPause);
    Register(t::kQuit, BuildQuit);
    RegisterCloudSaveTemplate();
    RegisterRewardDialogTemplates();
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
    manager->PausePrefab = Template(t::kPause);
    manager->QuitPrefab = Template(t::kQuit);
    SetCloudSaveTemplate(*manager);
    SetRewardDialogTemplates(*manager);
    return manager;
}

}  // namespace content

/*
 * Lays out the popup that sets this device's save beside the cloud's, so that the player can pick
 * one. BuildCloudSave makes the frame and calls BuildSide twice with mirrored offsets, and each
 * call fills one Side of the dialog component with its texts and its button. The template has to
 * be registered before it is set on the dialog manager, which gets it by the same path.
 */
#include "content/ui/CloudSaveLayout.h"

#include "content/ui/DialogKit.h"
#include "dialogs/DialogCloudSave.h"
#include "dialogs/DialogManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using engine::GameObject;
using engine::TextAnchor;

namespace content {
namespace {

using namespace content::ui;
using namespace content::dialog_kit;

constexpr Vec2 kPanel{640.f, 700.f};
// With cells 284 wide, each column spans 10 to 294 units from the middle: a gap of 20 between the
// cells and 26 left to the panel's edge at 320.
constexpr float kColumnX = 152.f;  // each side's centre off the panel's middle
constexpr Vec2 kSideCell{284.f, 264.f};

// One side's column: its name above a cell with the level, coins and cannons, its button below.
void BuildSide(RectTransform* g, float x, const char* name, const char* button, const char* colour,
               DialogCloudSave::Side& side) {
    RectTransform* head =
        Node("Head", g, Anchor::Top, Anchor::Center, {x, -196.f}, {kSideCell.x, 48.f});
    AddText(head, name, 32.f, TextAnchor::MiddleCenter, Palette::SoftInk);
    // Cell centres itself across the panel, so the next line moves it to the column and has to
    // repeat the same height.
    RectTransform* cell = Cell("Side", g, -368.f, kSideCell);
    cell->SetAnchoredPosition({x, -368.f});
    // The texts given here are only starting values; the fields let the dialog replace them.
    side.TextLevel = AddText(Node("TextLevel", cell, Anchor::Top, {0.f, -40.f}, {260.f, 72.f}),
                             "LEVEL 1", 46.f, TextAnchor::MiddleCenter, Palette::Ink);
    RectTransform* coins =
        Node("Coins", cell, Anchor::Center, {0.f, -4.f}, {kSideCell.x - 24.f, 80.f});
    side.TextCoin = CoinAmount(coins, 42.f, Palette::Ink);
    side.TextCannons =
        AddText(Node("TextCannons", cell, Anchor::Bottom, {0.f, 40.f}, {260.f, 56.f}), "2 cannons",
                34.f, TextAnchor::MiddleCenter, Palette::SoftInk);
    // TextButton also centres on the panel, so ShiftX then moves the button under its cell,
    // keeping its height of 80 above the bottom edge.
    side.Button = TextButton("Button", g, 80.f, {270.f, 108.f}, colour, button, nullptr, 34.f);
    ShiftX(side.Button.Get(), x);
}

void BuildCloudSave(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogCloudSave>(go, kPanel, f);
    RectTransform* g = f.group;
    Panel(g, "blue", "CLOUD SAVE");
    dialog->TextCaption = Caption("Caption", g, -128.f, DialogCloudSave::CAPTION_NEWER, 30.f);
    // The Side is passed by reference and filled in place, which works because PopupFrame has
    // already added the component that holds it.
    BuildSide(g, -kColumnX, "THIS DEVICE", "KEEP THIS", "orange", dialog->Device);
    BuildSide(g, kColumnX, "CLOUD", "USE CLOUD", "green", dialog->Cloud);
}

}  // namespace

void RegisterCloudSaveTemplate() { Register(kCloudSaveTemplate, BuildCloudSave); }

void SetCloudSaveTemplate(DialogManager& manager) {
    manager.CloudSavePrefab = Template(kCloudSaveTemplate);
}

}  // namespace content

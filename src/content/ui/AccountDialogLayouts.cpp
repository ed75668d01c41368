/*
 * Builds the popup that links another device by code and the one that confirms deleting the
 * player's server data, then hands both templates to the dialog manager. Each builder gets its
 * dialog component and panel from PopupFrame, adds the captions and buttons, and stores in the
 * component's fields the parts the dialog works with. Captions count down from the panel's top
 * edge in negative units, while buttons count up from its bottom edge. Registration comes before
 * the setter, which loads the templates by the same paths.
 */
#include "content/ui/AccountDialogLayouts.h"

#include <string>

#include "content/ui/DialogKit.h"
#include "dialogs/DialogDeleteData.h"
#include "dialogs/DialogLinkDevice.h"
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

// The code given (large, gold) and its time left; then the entry: eight slots over the keys of
// the code's alphabet (8 a row, the erase key last), the status line, LINK and CLOSE.
void BuildLinkDevice(GameObject& go) {
    Frame f;
    constexpr float kHeight = 940.f;
    auto* dialog = PopupFrame<DialogLinkDevice>(go, {640.f, kHeight}, f);
    RectTransform* g = f.group;
    // Added first so that the later parts lie on top of the white panel. It also raises the height
    // asked for by PopupFrame to 940 + 2 * (56 + 24) = 1100 units, which leaves room for the
    // ribbon and the margins.
    Panel(g, "blue", "LINK A DEVICE");
    Caption("GiveTitle", g, -110.f, "Play this game on another device:", 26.f);
    // TextButton measures from the bottom edge, so kHeight - 170 puts the button's centre 170
    // units below the top, between the captions at -110 and -238.
    dialog->ButtonGetCode = TextButton("ButtonGetCode", g, kHeight - 170.f, {300.f, 74.f}, "orange",
                                       "GET A CODE", nullptr, 30.f);
    dialog->TextCode = Caption("Code", g, -238.f, "", 48.f, Palette::Ink);
    dialog->TextTimeLeft = Caption("TimeLeft", g, -282.f, "", 24.f);

    Caption("TakeTitle", g, -330.f, "Or enter the code of your other device:", 26.f);
    constexpr float kSlot = 58.f, kSlotGap = 8.f;
    // The 3.5 centres a row of eight, and the 10-unit push splits it into two groups of four:
    // slots 3 and 4 stand at -43 and 43, 86 apart instead of 66. Another code length needs both
    // numbers changed.
    for (std::size_t i = 0; i < DialogLinkDevice::kCodeLength; ++i) {
        const float x =
            (static_cast<float>(i) - 3.5f) * (kSlot + kSlotGap) + (i >= 4 ? 10.f : -10.f);
        RectTransform* slot =
            Node("Slot", g, Anchor::Top, Anchor::Center, {x, -390.f}, {kSlot, 64.f});
        AddImage(slot, "Images/UI/panel_inset", Image::Type::Sliced);
        dialog->Slots[i] =
            AddText(Fill("Letter", slot), "_", 38.f, TextAnchor::MiddleCenter, Palette::Ink);
    }
    constexpr float kKey = 64.f, kKeyGap = 8.f;
    constexpr int kPerRow = 8;
    // Places a key by its running index: index 10 is column 2 of row 1, at x = -1.5 * 72 = -108
    // and y = -542. Four rows end 718 units below the top; a fifth would run into the status line
    // at -760.
    const auto keyAt = [&](int index, const char* name, const std::string& text, float font) {
        const int column = index % kPerRow, row = index / kPerRow;
        const float x = (static_cast<float>(column) - 3.5f) * (kKey + kKeyGap);
        const float y = -470.f - static_cast<float>(row) * (kKey + kKeyGap);
        RectTransform* rt = Node(name, g, Anchor::Top, Anchor::Center, {x, y}, {kKey, kKey});
        Button* key = AddButton(rt, "Images/UI/button_blue");
        AddText(Fill("Label", rt), text, font);
        return key;
    };
    // Keys keep the alphabet's order, so a key's index is also the index of its letter.
    for (std::size_t i = 0; i < DialogLinkDevice::kLetters; ++i)
        dialog->Keys[i] = keyAt(static_cast<int>(i), "Key",
                                std::string(1, ServerAnswers::kLinkCodeAlphabet[i]), 32.f);
    // Takes the index after the last letter, so it moves along by itself if the alphabet changes
    // length.
    dialog->ButtonErase =
        keyAt(static_cast<int>(DialogLinkDevice::kLetters), "KeyErase", "DEL", 22.f);

    dialog->TextStatus = Caption("Status", g, -760.f, "", 24.f);
    dialog->TextStatus->SetWrap(true);
    Button* link = TextButton("ButtonLink", g, 76.f, {240.f, 92.f}, "green", "LINK", nullptr, 38.f);
    ShiftX(link, -130.f);
    dialog->ButtonLink = link;
    Button* close =
        TextButton("ButtonClose", g, 76.f, {240.f, 92.f}, "blue", "CLOSE", nullptr, 38.f);
    ShiftX(close, 130.f);
    dialog->ButtonClose = close;
}

void BuildDeleteData(GameObject& go) {
    Frame f;
    auto* dialog = PopupFrame<DialogDeleteData>(go, {620.f, 560.f}, f);
    RectTransform* g = f.group;
    Panel(g, "orange", "DELETE MY DATA");
    Caption("Line1", g, -130.f, "Delete your data on the game server?", 28.f, Palette::Ink);
    // The text is broken by hand into captions 38 units apart; another line would also need the
    // status line moved down.
    Caption("Line2", g, -180.f, "Your board entries, achievements and", 26.f);
    Caption("Line3", g, -218.f, "saved copy go; this device signs out.", 26.f);
    Caption("Line4", g, -256.f, "The progress on this device stays.", 26.f);
    dialog->TextStatus = Caption("Status", g, -320.f, "", 26.f, Palette::Ink);
    dialog->TextStatus->SetWrap(true);
    Button* erase =
        TextButton("ButtonDelete", g, 84.f, {240.f, 100.f}, "red", "DELETE", nullptr, 40.f);
    ShiftX(erase, -130.f);
    dialog->ButtonDelete = erase;
    Button* cancel =
        TextButton("ButtonCancel", g, 84.f, {240.f, 100.f}, "green", "CLOSE", nullptr, 40.f);
    ShiftX(cancel, 130.f);
    dialog->ButtonCancel = cancel;
}

}  // namespace

// Stores only the builders under their paths; no dialog object is made here.
void RegisterAccountDialogTemplates() {
    namespace t = dialog_templates;
    Register(t::kLinkDevice, BuildLinkDevice);
    Register(t::kDeleteData, BuildDeleteData);
}

void SetAccountDialogTemplates(DialogManager& manager) {
    namespace t = dialog_templates;
    manager.LinkDevicePrefab = Template(t::kLinkDevice);
    manager.DeleteDataPrefab = Template(t::kDeleteData);
}

}  // namespace content

#pragma once
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShrinkToFit.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The parts the dialogs' layouts share: the popup frame, the ribboned panel, captions, buttons,
// cells and coin amounts, in the dialogs' look. Canvas units (720 wide, 1280 high on a 9:16
// screen, y up).
namespace content::dialog_kit {

using namespace content::ui;
using engine::ui::Image;
constexpr Image::Type kSliced = Image::Type::Sliced;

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
T* PopupFrame(engine::GameObject& go, Vec2 panelSize, Frame& frame, bool dim = true,
              float above = 0.f) {
    RectTransform* root = RectTransform::Ensure(&go);
    root->Stretch();
    go.AddComponent<engine::ui::CanvasGroup>();
    go.AddComponent<engine::ui::ShrinkToFit>()->SetNeeded(
        {panelSize.x + 2.f * look::kScreenMargin,
         panelSize.y + 2.f * (above + look::kScreenMargin)});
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
void Panel(RectTransform* group, const char* ribbon, const char* title);
engine::ui::Text* Caption(const char* name, RectTransform* group, float y, const char* text,
                          float font = look::kCaptionFont, Color color = Palette::SoftInk);
// A coloured button centred `y` above the panel's bottom edge, with an optional glyph before
// its label, and the rectangular press ring.
engine::ui::Button* TextButton(const char* name, RectTransform* group, float y, Vec2 size,
                               const char* colour, const char* text, const char* icon = nullptr,
                               float font = look::kButtonFont);
// A light rounded cell across the panel, centred `y` below its top edge.
RectTransform* Cell(const char* name, RectTransform* group, float y, Vec2 size);
// A coin and an amount, centred together in `cell`.
engine::ui::Text* CoinAmount(RectTransform* cell, float font, Color color);
// A button over the whole backdrop, under the panel: a tap beside the panel's own buttons.
engine::ui::Button* BackdropButton(Image* backdrop);
// Button `button` moved `x` off the panel's centre line.
void ShiftX(engine::ui::Button* button, float x);

// Registers a dialog template under its resource path; its name is the path's last part.
void Register(const char* path, engine::Prefab::Builder build);
const engine::Prefab* Template(const char* path);

}  // namespace content::dialog_kit

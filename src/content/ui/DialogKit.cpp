#include "content/ui/DialogKit.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/AdditionButton.h"

namespace content::dialog_kit {

using engine::TextAnchor;
using engine::ui::Button;
using engine::ui::Text;

// The white panel with a ribbon title across its top edge.
void Panel(RectTransform* group, const char* ribbon, const char* title) {
    AddImage(Fill("Panel", group), art::kPanel, kSliced);
    constexpr float kDrop = 6.f;  // the ribbon's centre below the panel's top edge
    RectTransform* band = Node("Title", group, Anchor::Top, Anchor::Center, {0.f, -kDrop},
                               {group->sizeDelta().x - 40.f, look::kRibbonHeight});
    // The ribbon rises above the panel: the dialog keeps room for it, shrinking on screens too
    // short for the panel, the ribbon and the margins.
    if (RectTransform* root = group->parentRect())
        if (auto* fit = root->gameObject()->GetComponent<engine::ui::ShrinkToFit>()) {
            const float rise = look::kRibbonHeight / 2.f - kDrop;
            Vec2 needed = fit->needed();
            needed.y =
                std::max(needed.y, group->sizeDelta().y + 2.f * (rise + look::kScreenMargin));
            fit->SetNeeded(needed);
        }
    AddImage(band, std::string("Images/UI/ribbon_") + ribbon, kSliced);
    RectTransform* text =
        Node("Text", band, Anchor::Center, {0.f, 8.f}, {band->sizeDelta().x - 150.f, 80.f});
    // Long titles shrink to stay between the ribbon's folds.
    Text* shadow = Label("Shadow", text, title, look::kTitleFont, TextAnchor::MiddleCenter,
                         look::kTitleShadow);
    shadow->rectTransform()->SetAnchoredPosition({2.f, -4.f});
    shadow->SetBestFit(true, 30.f, look::kTitleFont);
    Label("Text", text, title, look::kTitleFont)->SetBestFit(true, 30.f, look::kTitleFont);
}

Text* Caption(const char* name, RectTransform* group, float y, const char* text, float font,
              Color color) {
    RectTransform* rt = Node(name, group, Anchor::Top, Anchor::Center, {0.f, y},
                             {group->sizeDelta().x - 60.f, font * 1.4f});
    return AddText(rt, text, font, TextAnchor::MiddleCenter, color);
}

// A coloured button centred `y` above the panel's bottom edge, with an optional glyph before
// its label, and the rectangular press ring.
Button* TextButton(const char* name, RectTransform* group, float y, Vec2 size, const char* colour,
                   const char* text, const char* icon, float font) {
    RectTransform* rt = Node(name, group, Anchor::Bottom, Anchor::Center, {0.f, y}, size);
    Button* button = AddButton(rt, std::string("Images/UI/button_") + colour);
    button->gameObject()->AddComponent<AdditionButton>()->EffectType =
        AdditionButton::EFFECT_TYPE::RECTANGLE;
    RectTransform* label = Fill("Label", rt);
    label->SetOffsetMin({icon ? 84.f : 16.f, 8.f});
    label->SetOffsetMax({-16.f, 0.f});
    AddText(label, text, font);
    if (icon) {
        RectTransform* glyph =
            Node("Icon", rt, Anchor::Left, Anchor::Center, {56.f, 5.f}, {64.f, 64.f});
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
    AddImage(
        Node("Coin", cell, Anchor::Left, Anchor::Center, {icon / 2.f + 26.f, 0.f}, {icon, icon}),
        art::kCoin);
    RectTransform* amount = Fill("TextCoin", cell);
    amount->SetOffsetMin({icon + 40.f, 0.f});
    amount->SetOffsetMax({-26.f, 0.f});
    return AddText(amount, "0", font, TextAnchor::MiddleCenter, color);
}

Button* BackdropButton(Image* backdrop) { return backdrop->gameObject()->AddComponent<Button>(); }

void ShiftX(Button* button, float x) {
    RectTransform* rt = RectTransform::Of(button->gameObject());
    rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

void Register(const char* path, engine::Prefab::Builder build) {
    const std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
    engine::Resources::Register<engine::Prefab>(
        path, [name, build] { return std::make_shared<engine::Prefab>(name, build); });
}

const engine::Prefab* Template(const char* path) {
    return engine::Resources::Load<engine::Prefab>(path);
}

}  // namespace content::dialog_kit

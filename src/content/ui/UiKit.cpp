#include "content/ui/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

namespace content::ui {

RectTransform* Node(const char* name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return Node(name, parent, anchor, anchor, pos, size);
}

RectTransform* Node(const char* name, RectTransform* parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
                    Vec2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* Fill(const char* name, RectTransform* parent, float inset) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Stretch();
    rt->SetOffsetMin({inset, inset});
    rt->SetOffsetMax({-inset, -inset});
    return rt;
}

RectTransform* TopBand(const char* name, RectTransform* parent, float height) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rt->SetPivot(Anchor::Top);
    rt->SetSizeDelta({0.f, height});
    rt->SetAnchoredPosition({0.f, 0.f});
    return rt;
}

RectTransform* BottomBand(const char* name, RectTransform* parent, float height) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    rt->SetPivot(Anchor::Bottom);
    rt->SetSizeDelta({0.f, height});
    rt->SetAnchoredPosition({0.f, 0.f});
    return rt;
}

Image* AddImage(RectTransform* rect, std::string_view sprite, Image::Type type, Color color,
                bool raycast) {
    Image* image = rect->gameObject()->AddComponent<Image>();
    if (!sprite.empty()) image->SetSprite(sprite);
    image->SetType(type);
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

Text* AddText(RectTransform* rect, std::string_view text, float fontSize,
              engine::TextAnchor alignment, Color color) {
    Text* label = rect->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

Text* Label(const char* name, RectTransform* parent, std::string_view text, float fontSize,
            engine::TextAnchor alignment, Color color, float inset) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Stretch();
    rt->SetOffsetMin({inset, 0.f});
    rt->SetOffsetMax({-inset, 0.f});
    return AddText(rt, text, fontSize, alignment, color);
}

Button* AddButton(RectTransform* rect, std::string_view sprite, Image::Type type) {
    Image* image = AddImage(rect, sprite, type, Palette::White, true);
    Button* button = rect->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    return button;
}

Image* Icon(const char* name, RectTransform* parent, std::string_view sprite, float size,
            Vec2 offset) {
    RectTransform* rt = Node(name, parent, Anchor::Center, offset, {size, size});
    Image* image = AddImage(rt, sprite);
    image->SetPreserveAspect(true);
    return image;
}

}  // namespace content::ui

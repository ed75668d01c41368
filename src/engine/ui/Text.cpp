#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    dirty_ = true;
}

void Text::SetFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    dirty_ = true;
}

void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    dirty_ = true;
}

void Text::SetFont(Font* font) {
    if (font == font_) return;
    font_ = font;
    dirty_ = true;
}

void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    dirty_ = true;
}

void Text::SetRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    dirty_ = true;
}

void Text::SetWrap(bool on) {
    if (on == wrap_) return;
    wrap_ = on;
    dirty_ = true;
}

void Text::SetBestFit(bool on, float minSize, float maxSize) {
    bestFit_ = on;
    minSize_ = std::max(1.f, minSize);
    maxSize_ = std::max(minSize_, maxSize);
    dirty_ = true;
}

TextStyle Text::StyleAt(float size, float width) const {
    TextStyle s;
    s.size = size;
    const int column = static_cast<int>(alignment_) % 3;
    s.alignment = column == 0 ? TextAlignment::Left
                              : (column == 1 ? TextAlignment::Center : TextAlignment::Right);
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.width = std::max(width, 0.f);
    s.wrap = wrap_;
    return s;
}

float Text::Widest() const {
    float w = 0.f;
    for (const TextLine& line : layout_.lines()) w = std::max(w, line.width);
    return w;
}

void Text::EnsureLayout(float rectWidth, float rectHeight) {
    if (!dirty_ && rectWidth == laidWidth_ && (!bestFit_ || rectHeight == laidHeight_)) return;
    dirty_ = false;
    laidWidth_ = rectWidth;
    laidHeight_ = rectHeight;
    Font* font = font_ ? font_ : Font::Default();
    float size = fontSize_;
    if (bestFit_ && font) {
        if (!wrap_) {
            // Without wrapping the block scales with the size: one trial gives the answer.
            layout_.Build(font, text_, StyleAt(maxSize_, rectWidth));
            const float w = Widest(), h = layout_.height();
            float k = 1.f;
            if (w > 0.f) k = std::min(k, rectWidth / w);
            if (h > 0.f) k = std::min(k, rectHeight / h);
            size = std::clamp(std::floor(maxSize_ * k), minSize_, maxSize_);
        } else {
            // Wrapping changes line breaks: search the whole sizes.
            int lo = static_cast<int>(minSize_), hi = static_cast<int>(maxSize_);
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                layout_.Build(font, text_, StyleAt(static_cast<float>(mid), rectWidth));
                if (layout_.height() <= rectHeight && Widest() <= rectWidth)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            size = static_cast<float>(lo);
        }
    }
    drawnSize_ = size;
    layout_.Update(font, text_, StyleAt(size, rectWidth));
}

const TextLayout& Text::layout() {
    const Rect r = rectTransform()->rect();
    EnsureLayout(r.width, r.height);
    return layout_;
}

float Text::drawnFontSize() {
    layout();
    return drawnSize_;
}

float Text::preferredWidth() {
    layout();
    return Widest();
}

float Text::preferredHeight() { return layout().height(); }

void Text::Draw(const UIDrawContext& context) {
    const Color c = DrawColor(context);
    DrawList& list = *context.list;
    if (c.a <= 0.f && !list.recordTexts()) return;
    const Rect& r = context.rect;
    EnsureLayout(r.width, r.height);
    const int row = static_cast<int>(alignment_) / 3;  // upper, middle, lower
    const float h = layout_.height();
    const float top = row == 0 ? r.yMax() : (row == 1 ? r.y + r.height * 0.5f + h * 0.5f : r.y + h);
    // Layout space is y down from the block's top-left corner.
    const Affine2D toLocal{1.f, 0.f, 0.f, -1.f, r.x, top};
    list.AddText(layout_, context.model * toLocal, c, context.key);
}

}  // namespace engine::ui

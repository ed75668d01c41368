/*
 * Keeps a text's style and builds its layout lazily. Setters that change something only mark the
 * layout dirty; EnsureLayout rebuilds it when Draw or one of the size queries next needs it.
 * Queries measure against the object's current rectangle and Draw against the one in its context,
 * and both share the one cached layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Text::SetText(std::string_view text) {
    // Setting the same text every frame costs a comparison and no rebuild; the other setters,
    // SetBestFit apart, do the same.
    if (text == _text) return;
    _text.assign(text.data(), text.size());
    _dirty = true;
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    _dirty = true;
}

void Text::SetAlignment(TextAnchor a) {
    if (a == _alignment) return;
    _alignment = a;
    _dirty = true;
}

void Text::SetFont(Font* font) {
    if (font == _font) return;
    _font = font;
    _dirty = true;
}

void Text::SetLineSpacing(float s) {
    if (s == _lineSpacing) return;
    _lineSpacing = s;
    _dirty = true;
}

void Text::SetRichText(bool on) {
    if (on == _richText) return;
    _richText = on;
    _dirty = true;
}

void Text::SetWrap(bool on) {
    if (on == _wrap) return;
    _wrap = on;
    _dirty = true;
}

void Text::SetBestFit(bool on, float minSize, float maxSize) {
    _bestFit = on;
    // Keeps 1 <= min <= max, which the clamp and the search in EnsureLayout rely on: asking for 20
    // to 10 gives 20 to 20.
    _minSize = std::max(1.f, minSize);
    _maxSize = std::max(_minSize, maxSize);
    _dirty = true;
}

TextStyle Text::StyleAt(float size, float width) const {
    TextStyle s;
    s.size = size;
    // Relies on TextAnchor counting row by row, three columns to a row: value 5 is column 2
    // (right) here and row 1 (middle) in Draw.
    const int column = static_cast<int>(_alignment) % 3;
    s.alignment = column == 0 ? TextAlignment::Left
                              : (column == 1 ? TextAlignment::Center : TextAlignment::Right);
    s.lineSpacing = _lineSpacing;
    s.richText = _richText;
    s.width = std::max(width, 0.f);
    s.wrap = _wrap;
    return s;
}

float Text::Widest() const {
    float w = 0.f;
    for (const TextLine& line : _layout.lines()) w = std::max(w, line.width);
    return w;
}

void Text::EnsureLayout(float rectWidth, float rectHeight) {
    // The height counts only for best fit; otherwise a taller rectangle moves the block in Draw
    // without changing its lines.
    if (!_dirty && rectWidth == _laidWidth && (!_bestFit || rectHeight == _laidHeight)) return;
    _dirty = false;
    _laidWidth = rectWidth;
    _laidHeight = rectHeight;
    Font* font = _font ? _font : Font::Default();
    float size = _fontSize;
    if (_bestFit && font) {
        if (!_wrap) {
            // Without wrapping the block scales with the size: one trial gives the answer.
            _layout.Build(font, _text, StyleAt(_maxSize, rectWidth));
            // If the block is 300 wide at size 40 and the rectangle 150, k is 0.5 and the size 20.
            // k never exceeds 1, and a block too big even at the minimum size is drawn at that
            // size and overflows.
            const float w = Widest(), h = _layout.height();
            float k = 1.f;
            if (w > 0.f) k = std::min(k, rectWidth / w);
            if (h > 0.f) k = std::min(k, rectHeight / h);
            size = std::clamp(std::floor(_maxSize * k), _minSize, _maxSize);
        } else {
            // Wrapping changes line breaks: search the whole sizes.
            int lo = static_cast<int>(_minSize), hi = static_cast<int>(_maxSize);
            // Sizes above hi are known not to fit, and lo is the best that did, or the untested
            // minimum. Rounding mid up is what ends the loop: with lo 10 and hi 11, rounding down
            // would try 10 again for ever.
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                _layout.Build(font, _text, StyleAt(static_cast<float>(mid), rectWidth));
                if (_layout.height() <= rectHeight && Widest() <= rectWidth)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            size = static_cast<float>(lo);
        }
    }
    _drawnSize = size;
    // The trials leave the layout at whatever size was tried last, so it is always brought to the
    // chosen size here.
    _layout.Update(font, _text, StyleAt(size, rectWidth));
}

const TextLayout& Text::layout() {
    const Rect r = rectTransform()->rect();
    EnsureLayout(r.width, r.height);
    return _layout;
}

float Text::drawnFontSize() {
    // Called for its effect: _drawnSize is only current once the layout is.
    layout();
    return _drawnSize;
}

float Text::preferredWidth() {
    layout();
    return Widest();
}

float Text::preferredHeight() { return layout().height(); }

void Text::Draw(const UIDrawContext& context) {
    const Color c = DrawColor(context);
    DrawList& list = *context.list;
    // Invisible text is still added when the list records texts.
    if (c.a <= 0.f && !list.recordTexts()) return;
    const Rect& r = context.rect;
    EnsureLayout(r.width, r.height);
    const int row = static_cast<int>(_alignment) / 3;  // upper, middle, lower
    const float h = _layout.height();
    // The top edge of the block, with y up. In a rectangle from 0 to 100, a block 40 high starts
    // at 100 (upper), 70 (middle) or 40 (lower).
    const float top = row == 0 ? r.yMax() : (row == 1 ? r.y + r.height * 0.5f + h * 0.5f : r.y + h);
    // Layout space is y down from the block's top-left corner.
    const Affine2D toLocal{1.f, 0.f, 0.f, -1.f, r.x, top};
    list.AddText(_layout, context.model * toLocal, c, context.key);
}

}  // namespace engine::ui

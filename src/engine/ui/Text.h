#pragma once
#include <string>
#include <string_view>

#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Font;
}

namespace engine::ui {

// A text laid out in the object's rectangle: `alignment` picks the corner, edge or centre of the
// rectangle the block sits against, and lines align the same way. Sizes are canvas units (an em
// of fontSize). Rich-text <color=…>…</color> runs keep their colour (faded with the text); the
// rest takes the graphic's colour. Lines do not wrap unless asked, and overflow the rectangle.
// The layout is rebuilt only when the text, its style or the rectangle's width changes.
class Text : public Graphic {
  public:
    const std::string& text() const { return _text; }
    void SetText(std::string_view text);
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a);
    Font* font() const { return _font; }
    // Null: Font::Default().
    void SetFont(Font* font);
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s);
    bool richText() const { return _richText; }
    void SetRichText(bool on);
    bool wrap() const { return _wrap; }
    void SetWrap(bool on);
    // Best fit: the largest size from minSize to maxSize that fits the rectangle (fontSize unused).
    bool bestFit() const { return _bestFit; }
    void SetBestFit(bool on, float minSize = 10.f, float maxSize = 40.f);
    // The size the text is drawn at (fontSize, or the best fit).
    float drawnFontSize();

    // The laid-out block for the current rectangle.
    const TextLayout& layout();
    // The widest line and the block's height, in canvas units.
    float preferredWidth();
    float preferredHeight();

    void Draw(const UIDrawContext& context) override;

  private:
    void EnsureLayout(float rectWidth, float rectHeight);
    TextStyle StyleAt(float size, float width) const;
    float Widest() const;

    std::string _text;
    float _fontSize = 32.f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    Font* _font = nullptr;
    float _lineSpacing = 1.f;
    bool _richText = true;
    bool _wrap = false;
    bool _bestFit = false;
    float _minSize = 10.f, _maxSize = 40.f;

    TextLayout _layout;
    bool _dirty = true;
    float _laidWidth = -1.f, _laidHeight = -1.f;
    float _drawnSize = 32.f;
};

}  // namespace engine::ui

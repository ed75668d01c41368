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
    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    Font* font() const { return font_; }
    // Null: Font::Default().
    void SetFont(Font* font);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    bool wrap() const { return wrap_; }
    void SetWrap(bool on);
    // Best fit: the largest size from minSize to maxSize that fits the rectangle (fontSize unused).
    bool bestFit() const { return bestFit_; }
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

    std::string text_;
    float fontSize_ = 32.f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    Font* font_ = nullptr;
    float lineSpacing_ = 1.f;
    bool richText_ = true;
    bool wrap_ = false;
    bool bestFit_ = false;
    float minSize_ = 10.f, maxSize_ = 40.f;

    TextLayout layout_;
    bool dirty_ = true;
    float laidWidth_ = -1.f, laidHeight_ = -1.f;
    float drawnSize_ = 32.f;
};

}  // namespace engine::ui

#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Font;

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Text drawn in world space under its object's transform. An em is
// fontSize × characterSize / 10 world units (fontSize 0 means 13). The anchor is the point of
// the text block placed at the object's origin; the alignment lines up lines of different
// widths. Rich-text colour tags are honoured. The layout is kept until a field that shapes it
// changes, so a steady frame only emits the cached glyph quads.
class TextMesh : public Renderer {
  public:
    static constexpr int kDefaultFontSize = 13;

    std::string text;
    Font* font = nullptr;  // null: Font::Default()
    int fontSize = 0;
    float characterSize = 1.f;
    float lineSpacing = 1.f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::White();
    bool richText = true;

    // The laid-out block (brought up to date first).
    const TextLayout& layout();
    // The block in the object's local space (world units before the transform).
    Rect localBounds();

    void Draw(DrawList& list, const RenderContext& context) override;

  private:
    Affine2D LayoutToLocal();
    TextLayout _layout;
};

}  // namespace engine

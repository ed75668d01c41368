#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"

// Plain text on a Canvas2D in device pixels, for pictures made off screen (no atlas, no GPU).
// Without a font nothing is drawn and widths are estimated.
class CanvasText {
  public:
    enum class Align { Left, Centre, Right };

    CanvasText(engine::Canvas2D& canvas, engine::Font* font) : _canvas(canvas), _font(font) {}
    // `y` is the baseline.
    void Draw(const std::string& text, float x, float y, int pixels, engine::Color color,
              Align align = Align::Left);
    float Width(const std::string& text, int pixels);

  private:
    engine::Canvas2D& _canvas;
    engine::Font* _font;
    std::vector<unsigned char> _coverage;
    engine::Image _glyph;
};

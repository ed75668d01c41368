#pragma once
#include "app/BaseController.h"
#include "engine/math/Vec2.h"

namespace engine {
class TextMesh;
}

// The floating amount over a collected coin: "$" and the value, swaying from side to side and
// blinking red and white as it rises, then gone.
class TextCoin : public BaseController {
  public:
    engine::TextMesh* TextMesh = nullptr;  // set in the template

    // `size` is the coin's world radius, `scale` its local x scale.
    void StartEffect(int value, engine::Vec2 position, float size, float scale);
    // True when the next blink turns the text red.
    bool NextBlinkRed() const { return !_red; }

  private:
    void Blink();
    bool _red = false;
};

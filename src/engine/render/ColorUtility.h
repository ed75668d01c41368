#pragma once
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

struct ColorUtility {
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name of rich text ("red", "yellow", "orange",
    // ...).
    static bool TryParseHtmlString(std::string_view text, Color& out);
};

}  // namespace engine

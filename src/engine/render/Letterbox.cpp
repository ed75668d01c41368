#include "engine/render/Letterbox.h"

#include <cmath>

namespace engine {

RectInt Letterbox::Fit(SizeInt window, float aspect) {
    if (window.width <= 0 || window.height <= 0) return {0, 0, 0, 0};
    if (aspect <= 0.f) return {0, 0, window.width, window.height};
    const float windowAspect = static_cast<float>(window.width) / static_cast<float>(window.height);
    int w = window.width, h = window.height;
    if (windowAspect > aspect)
        w = static_cast<int>(std::lround(static_cast<float>(h) * aspect));  // bars left and right
    else
        h = static_cast<int>(std::lround(static_cast<float>(w) / aspect));  // bars above and below
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    return {(window.width - w) / 2, (window.height - h) / 2, w, h};
}

}  // namespace engine

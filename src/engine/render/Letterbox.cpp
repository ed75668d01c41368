#include "engine/render/Letterbox.h"

#include <cmath>

namespace engine {

RectInt Letterbox::Fit(SizeInt window, Range range) {
    if (window.width <= 0 || window.height <= 0) return {0, 0, 0, 0};
    const float windowAspect = static_cast<float>(window.width) / static_cast<float>(window.height);
    int w = window.width, h = window.height;
    if (range.widest > 0.f && windowAspect > range.widest)
        w = static_cast<int>(
            std::lround(static_cast<float>(h) * range.widest));  // bars left and right
    else if (range.narrowest > 0.f && windowAspect < range.narrowest)
        h = static_cast<int>(
            std::lround(static_cast<float>(w) / range.narrowest));  // bars above and below
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    if (w > window.width) w = window.width;
    if (h > window.height) h = window.height;
    return {(window.width - w) / 2, (window.height - h) / 2, w, h};
}

}  // namespace engine

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A CPU-side RGBA picture (8 bits a channel, straight alpha, rows top to bottom).
// Generated content is drawn into images and packed into sprite atlases.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // Color::ToRGBA8 packing

    Image() = default;
    Image(int w, int h, uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine

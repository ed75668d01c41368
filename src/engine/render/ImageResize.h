#pragma once

#include "engine/render/Image.h"

namespace engine {

// A copy of `src` at width x height. Shrinking averages the area each target pixel covers
// (no aliasing at any ratio); growing interpolates linearly. Colours are weighted by alpha,
// so transparent pixels do not darken the edges. An empty image for empty input or sizes.
Image ResizeImage(const Image& src, int width, int height);

}  // namespace engine

#pragma once

#include "engine/render/Image.h"

namespace engine {

// Writes the image as an RGBA PNG file; false when the file cannot be written.
bool WritePng(const char* path, const Image& image);

}  // namespace engine

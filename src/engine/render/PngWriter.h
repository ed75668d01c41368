#pragma once
#include <string>

#include "engine/render/Image.h"

namespace engine {

// Writes the image as an RGBA PNG file; false when the file cannot be written.
bool WritePng(const char* path, const Image& image);
// The same, saying why not in `why`. The file must be a regular file (or new); one that could
// not be written whole is removed rather than left cut short.
bool WritePng(const char* path, const Image& image, std::string& why);

}  // namespace engine

#include "engine/render/PngWriter.h"

// The one translation unit that compiles the PNG encoder.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const char* path, const Image& image) {
    if (image.empty() || path == nullptr) return false;
    // Color::ToRGBA8 packs R in the lowest byte, so on little-endian machines the pixel
    // words already are the R, G, B, A byte sequence the PNG encoder expects.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                  "pixel words are stored as RGBA bytes");
    return stbi_write_png(path, image.width, image.height, 4, image.pixels.data(),
                          image.width * 4) != 0;
}

}  // namespace engine

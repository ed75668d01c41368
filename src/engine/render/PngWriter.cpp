#include "engine/render/PngWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/util/SafeFile.h"

// The one translation unit that compiles the PNG encoder.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::string*>(context);
    if (size > 0) bytes->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

bool WritePng(const char* path, const Image& image) {
    std::string why;
    return WritePng(path, image, why);
}

bool WritePng(const char* path, const Image& image, std::string& why) {
    if (path == nullptr) {
        why = "no file named";
        return false;
    }
    if (image.empty()) {
        why = "the image is empty";
        return false;
    }
    // Color::ToRGBA8 packs R in the lowest byte, so on little-endian machines the pixel
    // words already are the R, G, B, A byte sequence the PNG encoder expects.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                  "pixel words are stored as RGBA bytes");
    // Encoded in memory first: the encoder's own file output does not report failed writes.
    std::string png;
    if (stbi_write_png_to_func(Append, &png, image.width, image.height, 4, image.pixels.data(),
                               image.width * 4) == 0) {
        why = "the image could not be encoded";
        return false;
    }
    const int fd = SafeFile::OpenForWriting(path, why);
    if (fd < 0) return false;
    const bool written = SafeFile::WriteAll(fd, png);
    const int error = errno;
    std::string closeWhy;
    const bool closed = SafeFile::Close(fd, closeWhy);
    if (written && closed) return true;
    why = "'" + std::string(path) + "': " + (written ? closeWhy : std::strerror(error));
    ::unlink(path);
    return false;
}

}  // namespace engine

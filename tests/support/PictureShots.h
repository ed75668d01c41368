#pragma once
// For the tests that write pictures to look at when KESTRONY_ART_DIR names a folder (and skip
// otherwise): the folder, and one frame of a world rendered off-screen into a PNG there.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/Rect.h"

namespace engine {
// Window sizes read "720x1280" in test names and messages.
inline void PrintTo(const SizeInt& size, std::ostream* os) {
    *os << size.width << 'x' << size.height;
}
}  // namespace engine

namespace picture_shots {

// The name of a test instance by its window size: "720x1280".
inline std::string SizeName(const ::testing::TestParamInfo<engine::SizeInt>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// Sets `dir` to $KESTRONY_ART_DIR and makes the folder; false (and `dir` untouched) when the
// variable is unset or empty, and the test skips.
bool OpenFolder(std::string& dir);

// Renders `world` as it stands at `size` off-screen into `image`.
void RenderToImage(engine::World& world, engine::SizeInt size, engine::Image& image);

// Renders `world` as it stands at `size` off-screen and writes the picture to `file`.
void RenderToPng(engine::World& world, engine::SizeInt size, const std::string& file);

}  // namespace picture_shots

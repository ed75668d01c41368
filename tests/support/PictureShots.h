#pragma once
// For the tests that write pictures to look at when KESTRONY_ART_DIR names a folder (and skip
// otherwise): the folder, and one frame of a world rendered off-screen into a PNG there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/OffscreenBackend.h"
#include "engine/render/Image.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"

namespace picture_shots {

// $KESTRONY_ART_DIR, made if missing; empty when the variable is unset or empty.
inline std::string Folder() {
    const char* dir = std::getenv("KESTRONY_ART_DIR");
    if (!dir || !*dir) return {};
    std::filesystem::create_directories(dir);
    return dir;
}

// Renders `world` as it stands at `size` off-screen and writes the picture to `file`.
inline void RenderToPng(engine::World& world, engine::SizeInt size, const std::string& file) {
    auto backend = engine::OffscreenBackend::Create(size);
    ASSERT_NE(backend, nullptr);
    engine::RenderSystem& rs = world.System<engine::RenderSystem>();
    rs.SetTarget(backend.get());
    rs.Render();
    rs.SetTarget(nullptr);
    engine::Image img;
    ASSERT_TRUE(backend->ReadPixels(img));
    EXPECT_TRUE(engine::WritePng(file.c_str(), img)) << file;
}

}  // namespace picture_shots

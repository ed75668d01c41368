#include "support/PictureShots.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/OffscreenBackend.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"

namespace picture_shots {

bool OpenFolder(std::string& dir) {
    const char* env = std::getenv("KESTRONY_ART_DIR");
    if (!env || !*env) return false;
    dir = env;
    std::filesystem::create_directories(dir);
    return true;
}

void RenderToImage(engine::World& world, engine::SizeInt size, engine::Image& image) {
    auto backend = engine::OffscreenBackend::Create(size);
    ASSERT_NE(backend, nullptr);
    engine::RenderSystem& rs = world.System<engine::RenderSystem>();
    rs.SetTarget(backend.get());
    rs.Render();
    rs.SetTarget(nullptr);
    ASSERT_TRUE(backend->ReadPixels(image));
}

void RenderToPng(engine::World& world, engine::SizeInt size, const std::string& file) {
    engine::Image img;
    RenderToImage(world, size, img);
    if (img.empty()) return;  // the failure is reported above
    EXPECT_TRUE(engine::WritePng(file.c_str(), img)) << file;
}

}  // namespace picture_shots

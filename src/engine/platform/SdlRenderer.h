#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/SoftwareGeometry.h"
#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Draws RenderFrames with an SDL_Renderer (the window's, or a software one on a surface):
// one SDL_RenderGeometry call per batch. Keeps a GPU copy of each texture and uploads only
// the regions changed since its last upload, so a steady frame uploads nothing. On SDL's
// software renderer a batch with a triangle it cannot draw right is cut into tiles first
// (see SoftwareGeometry).
class SdlRenderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears, draws the frame; the caller presents.
    void Draw(const RenderFrame& frame);
    // What the renderer holds now, RGBA rows top to bottom.
    bool ReadPixels(Image& out);

    SDL_Renderer* renderer() const { return renderer_; }
    uint64_t uploads() const { return uploads_; }  // texture regions copied so far
    int drawCallsLastFrame() const { return drawCalls_; }
    bool software() const { return software_; }              // SDL's software renderer
    int batchesCutLastFrame() const { return batchesCut_; }  // into tiles, for it

  private:
    struct GpuTexture {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        SizeInt size;
    };
    SDL_Texture* Resolve(TextureId id);
    void Submit(const DrawList& list, const DrawBatch& batch);

    SDL_Renderer* renderer_;
    std::vector<GpuTexture> textures_;
    uint64_t uploads_ = 0;
    int drawCalls_ = 0;
    bool software_ = false;
    int batchesCut_ = 0;
    SoftwareGeometry cutter_;
};

}  // namespace engine

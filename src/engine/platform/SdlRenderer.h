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

    SDL_Renderer* renderer() const { return _renderer; }
    uint64_t uploads() const { return _uploads; }  // texture regions copied so far
    int drawCallsLastFrame() const { return _drawCalls; }
    bool software() const { return _software; }              // SDL's software renderer
    int batchesCutLastFrame() const { return _batchesCut; }  // into tiles, for it

  private:
    struct GpuTexture {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        SizeInt size;
    };
    SDL_Texture* Resolve(TextureId id);
    void Submit(const DrawList& list, const DrawBatch& batch);

    SDL_Renderer* _renderer;
    std::vector<GpuTexture> _textures;
    uint64_t _uploads = 0;
    int _drawCalls = 0;
    bool _software = false;
    int _batchesCut = 0;
    SoftwareGeometry _cutter;
};

}  // namespace engine

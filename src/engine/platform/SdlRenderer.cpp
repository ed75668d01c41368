#include "engine/platform/SdlRenderer.h"

#include <SDL.h>

#include <cstddef>

#include "engine/util/Log.h"

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {

SDL_Color ToSdl(Color c) {
    const uint32_t p = c.ToRGBA8();
    return {static_cast<Uint8>(p & 0xFF), static_cast<Uint8>((p >> 8) & 0xFF),
            static_cast<Uint8>((p >> 16) & 0xFF), static_cast<Uint8>(p >> 24)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info;
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    for (GpuTexture& t : _textures)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

SDL_Texture* SdlRenderer::Resolve(TextureId id) {
    if (id == kNoTexture) return nullptr;
    if (id >= _textures.size()) _textures.resize(id + 1);
    GpuTexture& gpu = _textures[id];
    const uint32_t version = Textures::Version(id);
    if (gpu.texture && gpu.version == version) return gpu.texture;

    if (!Textures::Valid(id)) {
        if (gpu.texture) SDL_DestroyTexture(gpu.texture);
        gpu = {};
        gpu.version = version;
        return nullptr;
    }
    const SizeInt size = Textures::Size(id);
    uint32_t since = gpu.version;
    if (!gpu.texture || !(gpu.size == size)) {
        if (gpu.texture) SDL_DestroyTexture(gpu.texture);
        gpu.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        size.width, size.height);
        if (!gpu.texture) {
            Log::Error("cannot create a %dx%d texture: %s", size.width, size.height,
                       SDL_GetError());
            gpu.version = version;
            return nullptr;
        }
        SDL_SetTextureBlendMode(gpu.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(gpu.texture,
                                Textures::Smooth(id) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        gpu.size = size;
        since = 0;
    }
    const RectInt r = Textures::ChangedSince(id, since);
    if (!r.empty()) {
        const Image& img = Textures::Pixels(id);
        const SDL_Rect rect{r.x, r.y, r.width, r.height};
        SDL_UpdateTexture(gpu.texture, &rect,
                          img.pixels.data() + static_cast<size_t>(r.y) * img.width + r.x,
                          img.width * 4);
        ++_uploads;
    }
    gpu.version = version;
    return gpu.texture;
}

void SdlRenderer::Draw(const RenderFrame& frame) {
    _drawCalls = 0;
    _batchesCut = 0;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // Clear to the background and paint the bars over it: a clear is far cheaper than a
    // full-screen fill, and the bars are the smaller area.
    const SDL_Color bg = ToSdl(frame.background);
    SDL_SetRenderDrawColor(_renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(_renderer);
    const RectInt vp = frame.viewport;
    const SizeInt win = frame.windowSize;
    const SDL_Rect bars[4] = {{0, 0, win.width, vp.y},
                              {0, vp.yMax(), win.width, win.height - vp.yMax()},
                              {0, vp.y, vp.x, vp.height},
                              {vp.xMax(), vp.y, win.width - vp.xMax(), vp.height}};
    const SDL_Color bar = ToSdl(frame.barColor);
    SDL_SetRenderDrawColor(_renderer, bar.r, bar.g, bar.b, 255);
    for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(_renderer, &r);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    // No clip while batches are clipped to the whole window (the usual case).
    const RectInt whole{0, 0, win.width, win.height};
    RectInt clip = whole;
    for (int p = 0; p < frame.passCount; ++p) {
        const DrawList& list = *frame.passes[p];
        for (const DrawBatch& b : list.batches()) {
            if (b.indexCount <= 0 || b.clip.empty()) continue;
            if (!(b.clip == clip)) {
                clip = b.clip;
                const SDL_Rect r{clip.x, clip.y, clip.width, clip.height};
                SDL_RenderSetClipRect(_renderer, clip == whole ? nullptr : &r);
            }
            Submit(list, b);
            ++_drawCalls;
        }
    }
    if (!(clip == whole)) SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlRenderer::Submit(const DrawList& list, const DrawBatch& b) {
    const auto& vertices = list.vertices();
    const int* indices = list.sortedIndices().data() + b.firstIndex;
    SDL_Texture* texture = Resolve(b.texture);
    if (_software && texture) {
        Vec2 scale{1.f, 1.f};
        SDL_RenderGetScale(_renderer, &scale.x, &scale.y);
        const SizeInt size = Textures::Size(b.texture);
        if (!_cutter.AllSafe(vertices.data(), indices, b.indexCount, size, scale)) {
            _cutter.Cut(vertices.data(), indices, b.indexCount, size, scale, b.clip);
            const auto& pieces = _cutter.triangles();
            SDL_RenderGeometry(_renderer, texture,
                               reinterpret_cast<const SDL_Vertex*>(pieces.data()),
                               static_cast<int>(pieces.size()), nullptr, 0);
            ++_batchesCut;
            return;
        }
    }
    SDL_RenderGeometry(_renderer, texture, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices, b.indexCount);
}

bool SdlRenderer::ReadPixels(Image& out) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    out = Image(w, h);
    return SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(),
                                w * 4) == 0;
}

}  // namespace engine

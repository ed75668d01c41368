#include "engine/platform/OffscreenBackend.h"

#include <SDL.h>

#include <cstring>

#include "engine/util/Log.h"

namespace engine {

std::unique_ptr<OffscreenBackend> OffscreenBackend::Create(SizeInt size) {
    std::unique_ptr<OffscreenBackend> b(new OffscreenBackend());
    b->size_ = size;
    b->surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!b->surface_) {
        Log::Error("off-screen surface: %s", SDL_GetError());
        return nullptr;
    }
    b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) {
        Log::Error("software renderer: %s", SDL_GetError());
        return nullptr;
    }
    b->drawer_ = std::make_unique<SdlRenderer>(b->renderer_);
    return b;
}

OffscreenBackend::~OffscreenBackend() {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenBackend::Render(const RenderFrame& frame) {
    drawer_->Draw(frame);
    SDL_RenderPresent(renderer_);
    ++frames_;
}

bool OffscreenBackend::ReadPixels(Image& out) {
    if (!surface_) return false;
    out = Image(size_.width, size_.height);
    if (SDL_LockSurface(surface_) != 0) return false;
    for (int y = 0; y < size_.height; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * size_.width,
                    static_cast<const uint8_t*>(surface_->pixels) +
                        static_cast<size_t>(y) * surface_->pitch,
                    static_cast<size_t>(size_.width) * 4);
    SDL_UnlockSurface(surface_);
    return true;
}

}  // namespace engine

#include "engine/platform/OffscreenBackend.h"

#include <SDL.h>

#include <cstring>

#include "engine/util/Log.h"

namespace engine {

std::unique_ptr<OffscreenBackend> OffscreenBackend::Create(SizeInt size) {
    std::unique_ptr<OffscreenBackend> b(new OffscreenBackend());
    b->_size = size;
    b->_surface =
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!b->_surface) {
        Log::Error("off-screen surface: %s", SDL_GetError());
        return nullptr;
    }
    b->_renderer = SDL_CreateSoftwareRenderer(b->_surface);
    if (!b->_renderer) {
        Log::Error("software renderer: %s", SDL_GetError());
        return nullptr;
    }
    b->_drawer = std::make_unique<SdlRenderer>(b->_renderer);
    return b;
}

OffscreenBackend::~OffscreenBackend() {
    _drawer.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void OffscreenBackend::Render(const RenderFrame& frame) {
    _drawer->Draw(frame);
    SDL_RenderPresent(_renderer);
    ++_frames;
}

bool OffscreenBackend::ReadPixels(Image& out) {
    if (!_surface) return false;
    out = Image(_size.width, _size.height);
    if (SDL_LockSurface(_surface) != 0) return false;
    for (int y = 0; y < _size.height; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * _size.width,
                    static_cast<const uint8_t*>(_surface->pixels) +
                        static_cast<size_t>(y) * _surface->pitch,
                    static_cast<size_t>(_size.width) * 4);
    SDL_UnlockSurface(_surface);
    return true;
}

}  // namespace engine

#pragma once
#include <memory>

#include "engine/platform/Backend.h"
#include "engine/platform/SdlRenderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

// Draws frames with SDL's software renderer into a surface in memory: no display, no
// window. Screenshots are taken through it.
class OffscreenBackend : public Backend {
  public:
    // Null (logged) when the surface or renderer cannot be made.
    static std::unique_ptr<OffscreenBackend> Create(SizeInt size = {720, 1280});
    ~OffscreenBackend() override;

    const char* name() const override { return "offscreen"; }
    SizeInt outputSize() const override { return _size; }
    void Render(const RenderFrame& frame) override;
    void PollEvents(PlatformEvents&) override {}
    void WaitEvents(double) override {}
    bool ReadPixels(Image& out) override;
    int framesRendered() const { return _frames; }
    const SdlRenderer& drawer() const { return *_drawer; }

  private:
    OffscreenBackend() = default;
    SizeInt _size;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _drawer;
    int _frames = 0;
};

}  // namespace engine

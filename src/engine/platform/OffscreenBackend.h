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
    SizeInt outputSize() const override { return size_; }
    void Render(const RenderFrame& frame) override;
    void PollEvents(PlatformEvents&) override {}
    void WaitEvents(double) override {}
    bool ReadPixels(Image& out) override;
    int framesRendered() const { return frames_; }
    const SdlRenderer& drawer() const { return *drawer_; }

  private:
    OffscreenBackend() = default;
    SizeInt size_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    int frames_ = 0;
};

}  // namespace engine

#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vec2.h"
#include "engine/render/DrawList.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class World;
class Renderer;
class Camera;
class OverlayDrawer;

// Draws a world each frame, after every LateUpdate: the main camera's view of every visible
// Renderer, sorted and batched, then the overlay drawers in screen space. Without a render
// target nothing is drawn (BuildFrame still builds the lists, for tests).
class RenderSystem : public EngineSystem {
  public:
    static constexpr float kDesignAspect = 9.f / 16.f;

    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    int Order() const override { return 1000; }  // after every other system's late update
    void OnLateUpdate(float dt) override;

    void SetTarget(RenderTarget* target);
    RenderTarget* target() const { return target_; }

    // The window's drawable size; sets the viewport and Screen::width/height.
    void SetWindowSize(SizeInt window);
    SizeInt windowSize() const { return window_; }
    RectInt viewport() const { return viewport_; }
    // Width / height of the letterboxed screen; 0 fills the window.
    void SetDesignAspect(float aspect);
    float designAspect() const { return designAspect_; }

    // The overlay's reference resolution (the UI's canvas size).
    void SetReferenceResolution(Vec2 size);
    Vec2 referenceResolution() const { return reference_; }
    // Screen pixels (y up, see Letterbox) to and from overlay reference units.
    Vec2 ScreenToReference(Vec2 screen) const;
    Vec2 ReferenceToScreen(Vec2 reference) const;
    // Screen pixels per reference unit.
    float referenceScale() const;

    Camera* mainCamera() const;

    void AddOverlayDrawer(OverlayDrawer* drawer, int order = 0);
    void RemoveOverlayDrawer(OverlayDrawer* drawer);

    // Collects this frame's geometry from every renderer and overlay drawer.
    const RenderFrame& BuildFrame();
    // BuildFrame, then hands the frame to the target.
    void Render();
    // Shows the last built frame again (a window uncovered while the game is paused).
    void Redraw();
    const RenderFrame& frame() const { return frame_; }
    DrawList& worldList() { return world_; }
    DrawList& overlayList() { return overlay_; }
    int rendererCount() const { return rendererCount_; }
    // Slots in the registration list, live renderers and holes left by unregistered ones.
    size_t rendererSlots() const { return renderers_.size(); }
    uint64_t framesRendered() const { return framesRendered_; }

  private:
    friend class Renderer;
    friend class Camera;
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void RegisterCamera(Camera* c);
    void UnregisterCamera(Camera* c);
    void Compact();

    struct OverlayEntry {
        OverlayDrawer* drawer;
        int order;
    };
    World& owner_;
    RenderTarget* target_ = nullptr;
    SizeInt window_{720, 1280};
    RectInt viewport_{0, 0, 720, 1280};
    float designAspect_ = kDesignAspect;
    Vec2 reference_{720.f, 1280.f};
    static constexpr int kMinHolesToCompact = 64;
    // Creation-ordered registration; holes are compacted per frame and whenever they reach
    // half of the list.
    std::vector<Renderer*> renderers_;
    int holes_ = 0;
    bool drawing_ = false;  // the list is being walked: no compaction
    int rendererCount_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<OverlayEntry> overlays_;
    DrawList world_;
    DrawList overlay_;
    RenderFrame frame_;
    uint64_t framesRendered_ = 0;
};

}  // namespace engine

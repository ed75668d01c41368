#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vec2.h"
#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"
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
//
// The screen fills the window while the window's shape lies within the allowed aspects and is
// letterboxed to the nearest allowed aspect outside them (see Letterbox). The overlay is as wide
// as the reference resolution and as tall as the screen's shape makes it at that width.
class RenderSystem : public EngineSystem {
  public:
    // Portrait screens from 9:21 (tall phones) to 3:4 (tablets); wider windows get side bars.
    static constexpr Letterbox::Range kDefaultAspects{9.f / 21.f, 3.f / 4.f};

    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    int Order() const override { return 1000; }  // after every other system's late update
    void OnLateUpdate(float dt) override;

    void SetTarget(RenderTarget* target);
    RenderTarget* target() const { return _target; }

    // The window's drawable size; sets the viewport and Screen::width/height.
    void SetWindowSize(SizeInt window);
    SizeInt windowSize() const { return _window; }
    RectInt viewport() const { return _viewport; }
    // The shapes (width / height) the screen may take; outside them the window is letterboxed.
    void SetAspectRange(Letterbox::Range range);
    Letterbox::Range aspectRange() const { return _aspects; }

    // The overlay's reference resolution: the layout's design size. Its width is the overlay's
    // width on every screen.
    void SetReferenceResolution(Vec2 size);
    Vec2 referenceResolution() const { return _reference; }
    // The overlay's size in reference units: the reference width, and the screen's height at
    // that scale (taller screens get more room, wider ones less).
    Vec2 canvasSize() const;
    // Screen pixels (y up, see Letterbox) to and from overlay reference units; both have their
    // origin at the screen's bottom-left corner.
    Vec2 ScreenToReference(Vec2 screen) const;
    Vec2 ReferenceToScreen(Vec2 reference) const;
    // Screen pixels per reference unit: the screen's width over the reference width.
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
    // While held, a window shows nothing new (it keeps its last frame): a stage being set up
    // over a few frames shows up whole, on the frame it is ready, instead of piece by piece.
    // Off-screen targets and tests still draw every frame. Holds nest: each HoldFrames(true)
    // is ended by one HoldFrames(false). Frames are held kMaxHeldFrames at most, so that a
    // stage that never says it is ready still shows.
    static constexpr int kMaxHeldFrames = 30;
    // Time a shown frame spends making pictures handed out but not drawn yet (Sprites).
    static constexpr double kPictureSecondsPerFrame = 0.002;
    void HoldFrames(bool held);
    bool holdingFrames() const { return _holds > 0 && _heldFrames < kMaxHeldFrames; }
    const RenderFrame& frame() const { return _frame; }
    DrawList& worldList() { return _world; }
    DrawList& overlayList() { return _overlay; }
    int rendererCount() const { return _rendererCount; }
    // Slots in the registration list, live renderers and holes left by unregistered ones.
    size_t rendererSlots() const { return _renderers.size(); }
    uint64_t framesRendered() const { return _framesRendered; }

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
    World& _owner;
    RenderTarget* _target = nullptr;
    SizeInt _window{720, 1280};
    RectInt _viewport{0, 0, 720, 1280};
    Letterbox::Range _aspects = kDefaultAspects;
    Vec2 _reference{720.f, 1280.f};
    static constexpr int kMinHolesToCompact = 64;
    // Creation-ordered registration; holes are compacted per frame and whenever they reach
    // half of the list.
    std::vector<Renderer*> _renderers;
    int _holes = 0;
    bool _drawing = false;  // the list is being walked: no compaction
    int _rendererCount = 0;
    std::vector<Camera*> _cameras;
    std::vector<OverlayEntry> _overlays;
    DrawList _world;
    DrawList _overlay;
    RenderFrame _frame;
    uint64_t _framesRendered = 0;
    int _holds = 0;
    int _heldFrames = 0;  // frames held since the first hold
};

}  // namespace engine

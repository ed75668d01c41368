#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vec2.h"
#include "engine/render/Affine2D.h"
#include "engine/render/OverlayDrawer.h"

namespace engine {
class DrawList;
class GameObject;
class RenderSystem;
class World;
}  // namespace engine

namespace engine::ui {

class Canvas;
class RectTransform;
struct UIDrawContext;

// The world's UI: keeps the enabled canvases, lays their trees out and draws them into the
// render system's overlay pass every rendered frame, and finds the topmost raycast target under
// a point for the event system. Made on first use (the first canvas enabled).
class UISystem : public EngineSystem, public OverlayDrawer {
  public:
    static constexpr Vec2 kDefaultReferenceResolution{720.f, 1280.f};

    explicit UISystem(World& world);
    ~UISystem() override;

    // Canvas size in canvas units: the reference width, and as tall as the screen's shape makes
    // it (the render system's canvas size).
    Vec2 canvasSize() const;
    // Converts the render system's screen pixels (y up from the viewport's bottom-left) to canvas
    // units.
    Vec2 ScreenToCanvas(Vec2 screen) const;

    // The topmost raycast target at `canvasPoint`: canvases from the highest sort order down,
    // within a tree later siblings and children before their parents; inactive objects, disabled
    // graphics, subtrees of groups that do not block raycasts and points outside a RectMask2D are
    // passed over. Null when the point is over no UI.
    GameObject* Raycast(Vec2 canvasPoint);

    // Places a root canvas over the whole canvas space (done every frame for every root canvas).
    void PlaceRootCanvas(Canvas* canvas);

    // Places every root canvas over the canvas space as it is now, so that the frame's late
    // updates read rectangles of the current screen (after a resize, say).
    void OnUpdate(float dt) override;
    // Draws every root canvas (OverlayDrawer).
    void DrawOverlay(DrawList& overlay) override;
    // Without a render target nothing is drawn: the trees are still laid out every frame, so
    // that transforms read by game code follow their parents' rectangles.
    void OnLateUpdate(float dt) override;
    // Lays every root canvas's tree out now.
    void LayoutAll();

    int canvasCount() const { return static_cast<int>(_canvases.size()); }

  private:
    friend class Canvas;
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void SortCanvases();
    void DrawNode(GameObject* go, const RectTransform* parent, const Affine2D& parentModel,
                  float alpha, UIDrawContext& context);
    void LayoutNode(GameObject* go, const RectTransform* parent);
    GameObject* RaycastNode(GameObject* go, const RectTransform* parent,
                            const Affine2D& parentModel, Vec2 point, bool blocked);

    World& _world;
    RenderSystem* _render = nullptr;
    std::vector<Canvas*> _canvases;  // in order of enabling
    std::vector<Canvas*> _sorted;    // scratch: by sort order
};

}  // namespace engine::ui

#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/render/DrawList.h"

namespace engine {

// What renderers know about the pass they draw into.
struct RenderContext {
    float pixelsPerUnit = 1.f;  // window pixels per world unit
};

// Named sorting layers: a layer's value orders it against the others ("Default" is 0).
struct SortingLayers {
    static void Define(std::string_view name, int value);
    // 0 for an unknown name.
    static int Value(std::string_view name);
};

// Base of everything drawn in the world pass. While enabled on an active object it is
// registered with its world's RenderSystem, which calls Draw once per rendered frame in
// order of creation; the draw list then sorts by (sortingLayer, sortingOrder, creation).
// Subclasses implement Draw (SkeletonRenderer and the like derive from it).
class Renderer : public Behaviour {
  public:
    Renderer();
    ~Renderer() override;

    int sortingLayer = 0;  // a SortingLayers value
    int sortingOrder = 0;

    void SetSortingLayerName(std::string_view name) { sortingLayer = SortingLayers::Value(name); }
    SortKey sortKey() const {
        return {SortKey::Clamp(sortingLayer), SortKey::Clamp(sortingOrder), _sequence};
    }
    bool isVisible() const { return _registered; }

    // Appends this frame's geometry in world units to `list`.
    virtual void Draw(DrawList& list, const RenderContext& context) = 0;

  protected:
    // Registration follows enable/disable and activation; subclasses use Awake/Start instead.
    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class RenderSystem;
    uint32_t _sequence;
    int32_t _slot = -1;  // index in the render system's list
    bool _registered = false;
};

}  // namespace engine

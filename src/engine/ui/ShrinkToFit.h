#pragma once
#include "engine/math/Vec2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Scales its rectangle down, uniformly about its pivot, when the parent's rectangle has less
// room than `needed` (in the parent's units): scale = min(1, parent width / needed width,
// parent height / needed height). A layout made for one screen shape so keeps all of itself on a
// shorter or narrower screen. A rectangle stretched over its parent (anchors 0..1) grows by the
// inverse of the scale, so that it still covers the parent exactly (its own insets give way): a
// full-screen layer's backdrop reaches every edge and its edges stay the parent's edges.
//
// Applied when enabled and after every frame's updates, before the UI is drawn.
class ShrinkToFit final : public UIBehaviour {
  public:
    // Public so that the world can see the class takes part in the late-update pass.
    void LateUpdate() override;

    Vec2 needed() const { return _needed; }
    void SetNeeded(Vec2 size);
    // The scale given at the last fit.
    float scale() const { return _scale; }
    // Fits now.
    void Apply();

  protected:
    void OnEnable() override;

  private:
    Vec2 _needed{0.f, 0.f};
    float _scale = 1.f;
};

}  // namespace engine::ui

#pragma once
#include <string>

#include "engine/math/Vec2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// A screen-space overlay canvas: the root of a UI tree, covering the whole screen. It is as wide
// as the reference resolution (720 unless the render system is told otherwise) and as tall as
// the screen's shape makes it at that width: 1280 on a 9:16 screen, more on taller ones, less
// on wider ones. Anchors keep a layout's edges on the screen's edges. Root canvases are drawn in
// ascending sort order (equal orders in the order they were enabled), each tree in hierarchy order;
// pointers reach the topmost. A canvas below another canvas is part of that canvas's tree.
//
// A root canvas owns its transform: it is placed so that canvas space is the overlay's
// space (origin bottom-left, y up); keep root canvases at the top of the scene.
class Canvas final : public UIBehaviour {
  public:
    // A root object with a RectTransform and a Canvas.
    static Canvas* Create(std::string name = "Canvas", int sortOrder = 0);

    int sortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    // True when no canvas is above this one.
    bool isRootCanvas() const;
    // The canvas's size in canvas units (see above).
    Vec2 size() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    int _sortOrder = 0;
};

}  // namespace engine::ui

/*
 * Links a graphic to its RectTransform and supplies the default rectangular hit test.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"

namespace engine::ui {

void Graphic::Awake() {
    UIBehaviour::Awake();
    RectTransform* rt = rectTransform();
    if (rt->_graphic && rt->_graphic != this)
        Log::Warning("'%s' has two graphics; only the first is drawn", gameObject()->name.c_str());
    else
        rt->_graphic = this;
}

void Graphic::OnDestroy() {
    // Cleared only by its holder, so destroying a rejected second graphic leaves the first linked.
    RectTransform* rt = RectTransform::Of(gameObject());
    if (rt && rt->_graphic == this) rt->_graphic = nullptr;
}

bool Graphic::Raycast(Vec2 localPoint) const {
    // Uses the size already laid out without resolving it again; points on the edges count as
    // hits.
    const Rect r = rectTransform()->laidOutRect();
    return localPoint.x >= r.x && localPoint.y >= r.y && localPoint.x <= r.xMax() &&
           localPoint.y <= r.yMax();
}

}  // namespace engine::ui

#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"

namespace engine::ui {

void Graphic::Awake() {
    UIBehaviour::Awake();
    RectTransform* rt = rectTransform();
    if (rt->graphic_ && rt->graphic_ != this)
        Log::Warning("'%s' has two graphics; only the first is drawn", gameObject()->name.c_str());
    else
        rt->graphic_ = this;
}

void Graphic::OnDestroy() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (rt && rt->graphic_ == this) rt->graphic_ = nullptr;
}

bool Graphic::Raycast(Vec2 localPoint) const {
    const Rect r = rectTransform()->laidOutRect();
    return localPoint.x >= r.x && localPoint.y >= r.y && localPoint.x <= r.xMax() &&
           localPoint.y <= r.yMax();
}

}  // namespace engine::ui

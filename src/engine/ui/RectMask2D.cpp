#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RectMask2D::Awake() {
    UIBehaviour::Awake();
    RectTransform* rt = rectTransform();
    if (!rt->mask_) rt->mask_ = this;
}

void RectMask2D::OnDestroy() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (rt && rt->mask_ == this) rt->mask_ = nullptr;
}

}  // namespace engine::ui

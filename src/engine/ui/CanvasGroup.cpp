#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void CanvasGroup::Awake() {
    UIBehaviour::Awake();
    RectTransform* rt = rectTransform();
    if (!rt->group_) rt->group_ = this;
}

void CanvasGroup::OnDestroy() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (rt && rt->group_ == this) rt->group_ = nullptr;
}

}  // namespace engine::ui

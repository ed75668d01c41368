#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* UIBehaviour::rectTransform() const {
    if (!rect_) rect_ = RectTransform::Ensure(gameObject());
    return rect_;
}

void UIBehaviour::Awake() { rectTransform(); }

}  // namespace engine::ui

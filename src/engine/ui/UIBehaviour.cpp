/*
 * Looks up the object's RectTransform once, adding it if missing, and caches it; Awake does so
 * early.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* UIBehaviour::rectTransform() const {
    if (!_rect) _rect = RectTransform::Ensure(gameObject());
    return _rect;
}

void UIBehaviour::Awake() { rectTransform(); }

}  // namespace engine::ui

/*
 * Links the object's first mask into its RectTransform on Awake; destruction clears the link only
 * if this mask holds it.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RectMask2D::Awake() {
    UIBehaviour::Awake();
    RectTransform* rt = rectTransform();
    if (!rt->_mask) rt->_mask = this;
}

void RectMask2D::OnDestroy() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (rt && rt->_mask == this) rt->_mask = nullptr;
}

}  // namespace engine::ui

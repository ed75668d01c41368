/*
 * Links the object's first canvas group into its RectTransform on Awake; destruction clears the
 * link only if this group holds it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void CanvasGroup::Awake() {
    UIBehaviour::Awake();
    RectTransform* rt = rectTransform();
    if (!rt->_group) rt->_group = this;
}

void CanvasGroup::OnDestroy() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (rt && rt->_group == this) rt->_group = nullptr;
}

}  // namespace engine::ui

#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Selectable::Awake() {
    UIBehaviour::Awake();
    if (!target_) target_ = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    for (const RectTransform* rt = rectTransform(); rt; rt = rt->parentRect()) {
        const CanvasGroup* g = rt->canvasGroup();
        if (!g || !g->enabled()) continue;
        if (!g->interactable()) return false;
        if (g->ignoreParentGroups()) break;
    }
    return true;
}

Graphic* Selectable::targetGraphic() const { return target_.Get(); }

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = target_.Get(); g && transition == Transition::ColorTint)
        g->SetTransitionTint(Color::White());
}

void Selectable::LateUpdate() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = target_.Get();
    if (!g) return;
    const Color tint =
        !IsInteractable() ? colors.disabled : (pressed_ ? colors.pressed : colors.normal);
    if (!(g->transitionTint() == tint)) g->SetTransitionTint(tint);
}

}  // namespace engine::ui

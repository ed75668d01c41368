/*
 * Works out whether a control can be used and tints its target graphic to match. LateUpdate polls
 * the state, so a change in a CanvasGroup higher up shows without any notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Selectable::Awake() {
    UIBehaviour::Awake();
    // A target set beforehand is kept.
    if (!_target) _target = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    if (!_interactable || !isActiveAndEnabled()) return false;
    for (const RectTransform* rt = rectTransform(); rt; rt = rt->parentRect()) {
        const CanvasGroup* g = rt->canvasGroup();
        if (!g || !g->enabled()) continue;
        if (!g->interactable()) return false;
        // This group's own flag has been checked by now; only the groups above it are left out.
        if (g->ignoreParentGroups()) break;
    }
    return true;
}

Graphic* Selectable::targetGraphic() const { return _target.Get(); }

void Selectable::OnDisable() {
    _pressed = false;
    if (Graphic* g = _target.Get(); g && transition == Transition::ColorTint)
        g->SetTransitionTint(Color::White());
}

void Selectable::LateUpdate() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = _target.Get();
    if (!g) return;
    // Not being interactable wins over being pressed.
    const Color tint =
        !IsInteractable() ? colors.disabled : (_pressed ? colors.pressed : colors.normal);
    if (!(g->transitionTint() == tint)) g->SetTransitionTint(tint);
}

}  // namespace engine::ui

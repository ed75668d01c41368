/*
 * Keeps a canvas linked to its RectTransform and registered with the world's UISystem. Awake
 * stores the link that canvas lookups further down the tree follow; enabling registers the canvas,
 * and a root is also placed; disabling unregisters it, and destruction clears the link.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

Canvas* Canvas::Create(std::string name, int sortOrder) {
    RectTransform* rt = RectTransform::Create(std::move(name));
    Canvas* c = rt->gameObject()->AddComponent<Canvas>();
    c->_sortOrder = sortOrder;
    rt->gameObject()->world().System<UISystem>().PlaceRootCanvas(c);
    return c;
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent, since this object's own link would otherwise be found
    // first.
    const RectTransform* p = rectTransform()->parentRect();
    return !p || !p->canvas();
}

Vec2 Canvas::size() const {
    if (UISystem* ui = gameObject()->world().FindSystem<UISystem>()) return ui->canvasSize();
    return UISystem::kDefaultReferenceResolution;
}

void Canvas::Awake() {
    UIBehaviour::Awake();
    RectTransform* rt = rectTransform();
    // The first canvas on an object keeps the link, so OnDestroy clears it only for its holder.
    if (!rt->_canvas) rt->_canvas = this;
}

void Canvas::OnEnable() {
    World& w = gameObject()->world();
    UISystem& ui = w.System<UISystem>();
    ui.Register(this);
    // Laid out at once, so that children placed before the first frame land where meant.
    if (isRootCanvas()) ui.PlaceRootCanvas(this);
    w.System<EventSystem>();  // pointers start flowing to the UI with its first canvas
}

void Canvas::OnDisable() {
    if (UISystem* ui = gameObject()->world().FindSystem<UISystem>()) ui->Unregister(this);
}

void Canvas::OnDestroy() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (rt && rt->_canvas == this) rt->_canvas = nullptr;
}

}  // namespace engine::ui

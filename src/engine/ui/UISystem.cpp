/*
 * Walks the trees of the root canvases for three purposes: drawing, layout alone and hit testing.
 * Each walk sorts the canvases, places the roots over the canvas space, then goes down from parent
 * to child, resolving each rectangle against its parent's before using it. Drawing and hit testing
 * also carry a model matrix down and apply groups and masks on the way. Drawing goes from back to
 * front and hit testing from front to back, so the two orders must stay mirror images.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// The transform's placement in its parent: translation · rotation · scale.
Affine2D LocalMatrix(const Transform& t) {
    const Vec2 p = t.localPosition();
    const Vec2 s = t.localScale();
    const float r = t.localRotation();
    if (r == 0.f) return {s.x, 0.f, 0.f, s.y, p.x, p.y};
    return Affine2D::TRS(p, r, s);
}

// Edges count as inside on all four sides.
bool Inside(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.xMax() && p.y <= r.yMax();
}

}  // namespace

UISystem::UISystem(World& world) : _world(world) {
    _render = &_world.System<RenderSystem>();
    // Registering here is what gets DrawOverlay called.
    _render->AddOverlayDrawer(this, 0);
}

// The render system goes with the same world; nothing to unhook.
UISystem::~UISystem() = default;

Vec2 UISystem::canvasSize() const {
    return _render ? _render->canvasSize() : kDefaultReferenceResolution;
}

Vec2 UISystem::ScreenToCanvas(Vec2 screen) const {
    return _render ? _render->ScreenToReference(screen) : screen;
}

void UISystem::Register(Canvas* canvas) {
    // Registering a canvas twice keeps its first place and adds no second entry, so it is not
    // drawn twice.
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end())
        _canvases.push_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
    _canvases.erase(std::remove(_canvases.begin(), _canvases.end(), canvas), _canvases.end());
}

void UISystem::SortCanvases() {
    // Sorts a copy, so that _canvases keeps the order of enabling, which decides between equal
    // sort orders.
    _sorted.assign(_canvases.begin(), _canvases.end());
    // Insertion sort: stable, allocation-free, and the list is short.
    for (size_t i = 1; i < _sorted.size(); ++i) {
        Canvas* c = _sorted[i];
        size_t j = i;
        for (; j > 0 && _sorted[j - 1]->sortOrder() > c->sortOrder(); --j)
            _sorted[j] = _sorted[j - 1];
        _sorted[j] = c;
    }
}

void UISystem::PlaceRootCanvas(Canvas* canvas) {
    RectTransform* rt = canvas->rectTransform();
    const Vec2 size = canvasSize();
    // The pivot is central, so the position is half the size: a canvas of 720 by 1280 sits at 360,
    // 640 and spans 0, 0 to 720, 1280. Each property is written only when it differs, as this runs
    // several times a frame.
    const Vec2 centre = size * 0.5f;
    Transform& t = rt->transform();
    if (t.localRotation() != 0.f) t.SetLocalRotation(0.f);
    if (!(t.localScale() == Vec2{1.f, 1.f})) t.SetLocalScale(1.f);
    if (!(rt->anchorMin() == Vec2{0.5f, 0.5f}) || !(rt->anchorMax() == Vec2{0.5f, 0.5f}))
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (!(rt->pivot() == Vec2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
    if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
    if (!(rt->anchoredPosition() == centre)) rt->SetAnchoredPosition(centre);
}

void UISystem::DrawOverlay(DrawList& overlay) {
    SortCanvases();
    UIDrawContext context;
    context.list = &overlay;
    for (Canvas* canvas : _sorted) {
        // Only roots start a walk; what lies below them is reached through their children.
        if (!canvas->isRootCanvas()) continue;
        PlaceRootCanvas(canvas);
        context.key = SortKey{0, SortKey::Clamp(canvas->sortOrder()), 0};
        GameObject* root = canvas->gameObject();
        // DrawNode checks only each object's own flag, so an inactive ancestor above the canvas
        // has to be caught here.
        if (!root->activeInHierarchy()) continue;
        DrawNode(root, canvas->rectTransform()->parentRect(), Affine2D::Identity(), 1.f, context);
    }
}

void UISystem::DrawNode(GameObject* go, const RectTransform* parent, const Affine2D& parentModel,
                        float alpha, UIDrawContext& context) {
    if (!go->activeSelf()) return;
    const RectTransform* rt = RectTransform::Of(go);
    // Must come before LocalMatrix: resolving places the transform, and a matrix read earlier
    // would hold the position from the previous layout.
    if (rt) rt->ResolveAgainst(parent);
    const Transform& t = go->transform();
    const Affine2D model = parentModel * LocalMatrix(t);
    bool clipped = false;
    if (rt) {
        // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, while a group that
        // ignores its parents starts again at its own 0.5. Alpha is passed by value, so siblings
        // are not affected.
        if (const CanvasGroup* g = rt->canvasGroup(); g && g->enabled())
            alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
        // Nothing below a transparent group shows; it is only laid out.
        if (alpha <= 0.f) {
            const auto& kids = t.children();
            for (size_t i = 0; i < kids.size(); ++i) LayoutNode(kids[i]->gameObject(), rt);
            return;
        }
        const Rect r = rt->laidOutRect();
        if (const RectMask2D* m = rt->rectMask(); m && m->enabled()) {
            // Pushed before the object's own graphic, so the mask clips that as well as the
            // children. The early return above comes before the push, which keeps pushes and pops
            // paired.
            context.list->PushClip(r, model);
            clipped = true;
        }
        if (Graphic* g = rt->graphic(); g && g->enabled()) {
            // One context serves the whole walk and children overwrite these fields, so they are
            // set again right before each Draw.
            context.model = model;
            context.rect = r;
            context.alpha = alpha;
            g->Draw(context);
        }
    }
    const auto& kids = t.children();
    // Children come after their parent's graphic and in order, so later siblings cover earlier
    // ones. Below an object without a RectTransform, children get a null parent rectangle but
    // still inherit its matrix.
    for (size_t i = 0; i < kids.size(); ++i)
        DrawNode(kids[i]->gameObject(), rt, model, alpha, context);
    if (clipped) context.list->PopClip();
}

void UISystem::OnUpdate(float) {
    for (Canvas* canvas : _canvases)
        if (canvas->isRootCanvas()) PlaceRootCanvas(canvas);
}

void UISystem::OnLateUpdate(float) {
    // With a target, the drawing walk resolves the same rectangles, so a separate layout pass
    // would repeat its work.
    if (!_render->target()) LayoutAll();
}

void UISystem::LayoutAll() {
    SortCanvases();
    for (Canvas* canvas : _sorted) {
        if (!canvas->isRootCanvas() || !canvas->gameObject()->activeInHierarchy()) continue;
        PlaceRootCanvas(canvas);
        LayoutNode(canvas->gameObject(), canvas->rectTransform()->parentRect());
    }
}

void UISystem::LayoutNode(GameObject* go, const RectTransform* parent) {
    if (!go->activeSelf()) return;
    const RectTransform* rt = RectTransform::Of(go);
    // Parent first: the children resolve against the rectangle settled here.
    if (rt) rt->ResolveAgainst(parent);
    const auto& kids = go->transform().children();
    for (size_t i = 0; i < kids.size(); ++i) LayoutNode(kids[i]->gameObject(), rt);
}

GameObject* UISystem::Raycast(Vec2 canvasPoint) {
    SortCanvases();
    // Counts down without going below zero, which an unsigned index cannot do: the test reads i
    // and then decrements it, so the body sees size - 1 to 0.
    for (size_t i = _sorted.size(); i-- > 0;) {
        Canvas* canvas = _sorted[i];
        if (!canvas->isRootCanvas() || !canvas->gameObject()->activeInHierarchy()) continue;
        // A raycast can come before this frame's drawing, so the root is placed and its tree
        // resolved again instead of trusting the last layout.
        PlaceRootCanvas(canvas);
        if (GameObject* hit =
                RaycastNode(canvas->gameObject(), canvas->rectTransform()->parentRect(),
                            Affine2D::Identity(), canvasPoint, false))
            return hit;
    }
    return nullptr;
}

GameObject* UISystem::RaycastNode(GameObject* go, const RectTransform* parent,
                                  const Affine2D& parentModel, Vec2 point, bool blocked) {
    if (!go->activeSelf()) return nullptr;
    const RectTransform* rt = RectTransform::Of(go);
    if (rt) rt->ResolveAgainst(parent);
    const Transform& t = go->transform();
    const Affine2D model = parentModel * LocalMatrix(t);
    if (rt) {
        if (const CanvasGroup* g = rt->canvasGroup(); g && g->enabled()) {
            // Being blocked does not end the walk, because a group further down that ignores its
            // parents can make its own subtree hittable again.
            if (g->ignoreParentGroups())
                blocked = !g->blocksRaycasts();
            else if (!g->blocksRaycasts())
                blocked = true;
        }
        // The point is taken into the object's own space, where the rectangle lives. A miss drops
        // the whole subtree, just as the clip hides it when drawing.
        if (const RectMask2D* m = rt->rectMask();
            m && m->enabled() && !Inside(rt->laidOutRect(), model.Inverse().Apply(point)))
            return nullptr;
    }
    const auto& kids = t.children();
    // Last child first and children before the object itself: the reverse of the drawing order, so
    // the first hit is the topmost.
    for (size_t i = kids.size(); i-- > 0;)
        if (GameObject* hit = RaycastNode(kids[i]->gameObject(), rt, model, point, blocked))
            return hit;
    // Checked only after the children, since blocking applies to this object's own graphic.
    if (!rt || blocked) return nullptr;
    const Graphic* g = rt->graphic();
    if (g && g->enabled() && g->raycastTarget() && g->Raycast(model.Inverse().Apply(point)))
        return go;
    return nullptr;
}

}  // namespace engine::ui

/*
 * Turns touches, or pointers fed by calls, into events on UI objects. Each pointer that is down
 * holds a slot with its press, drag and raycast objects: PointerDown fills it, PointerMove updates
 * it and may begin a drag, and Release sends the closing events and frees it. Slots keep checked
 * references, and Sync copies them into the raw pointers that handlers see. Since handlers may
 * destroy objects or cancel pointers, the references are read again between events.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

// The first object from `go` up whose enabled components take `type`.
GameObject* FindHandler(GameObject* go, PointerEventType type) {
    // Handling the type and being enabled must hold for the same component; otherwise the walk
    // goes on to the parent.
    for (; go; go = go->parent()) {
        const auto& comps = go->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            auto* h = dynamic_cast<PointerHandler*>(comps[i].get());
            if (!h || !h->HandlesPointerEvent(type)) continue;
            auto* b = ComponentCast<Behaviour>(comps[i].get());
            if (b && b->isActiveAndEnabled()) return go;
        }
    }
    return nullptr;
}

// Sends `type` to every enabled component of `go` that takes it. True when one did.
bool Execute(GameObject* go, PointerEventType type, PointerEventData& data) {
    if (!go) return false;
    bool sent = false;
    // By index: a handler may add components.
    for (size_t i = 0; i < go->components().size(); ++i) {
        auto* h = dynamic_cast<PointerHandler*>(go->components()[i].get());
        if (!h || !h->HandlesPointerEvent(type)) continue;
        // Enabled state is checked just before each call, so a component that an earlier handler
        // disabled is skipped.
        auto* b = ComponentCast<Behaviour>(go->components()[i].get());
        if (!b || !b->isActiveAndEnabled()) continue;
        h->OnPointerEvent(type, data);
        sent = true;
    }
    return sent;
}

}  // namespace

EventSystem::EventSystem(World& world) : _ui(world.System<UISystem>()) {}

EventSystem* EventSystem::Current() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSystem<EventSystem>() : nullptr;
}

EventSystem::Slot* EventSystem::Find(int pointerId) {
    // Release leaves the old id in the slot's data, so inUse must be checked along with it.
    for (Slot& s : _slots)
        if (s.inUse && s.data.pointerId == pointerId) return &s;
    return nullptr;
}

const EventSystem::Slot* EventSystem::Find(int pointerId) const {
    for (const Slot& s : _slots)
        if (s.inUse && s.data.pointerId == pointerId) return &s;
    return nullptr;
}

EventSystem::Slot* EventSystem::Acquire(int pointerId) {
    // Null when all kMaxPointers slots are taken: PointerDown then drops the press, and its later
    // moves and release find no slot and do nothing.
    for (Slot& s : _slots)
        if (!s.inUse) {
            s.inUse = true;
            s.data = PointerEventData{};
            s.data.pointerId = pointerId;
            return &s;
        }
    return nullptr;
}

// The raw pointers handlers see, refreshed from the checked handles (destroyed objects read null).
void EventSystem::Sync(Slot& s) {
    s.data.pointerPress = s.press.Get();
    s.data.pointerDrag = s.drag.Get();
    s.data.pointerPressRaycast = s.pressRaycast.Get();
    s.data.pointerCurrentRaycast = s.current.Get();
}

GameObject* EventSystem::Raycast(Vec2 canvasPoint) { return _ui.Raycast(canvasPoint); }

void EventSystem::PointerDown(int pointerId, Vec2 position) {
    if (Find(pointerId)) PointerCancel(pointerId);  // its release went missing
    Slot* s = Acquire(pointerId);
    if (!s) return;
    PointerEventData& d = s->data;
    d.position = d.pressPosition = position;
    d.delta = {};
    GameObject* hit = Raycast(position);
    // Kept as a flag, so the answer stays true even if the object hit is destroyed during the
    // press.
    s->pressOnUI = hit != nullptr;
    s->current = hit;
    s->pressRaycast = hit;
    // A label inside a button takes no events itself, so the walk ends at the button. The fallback
    // lets an object that only handles clicks become the pressed one.
    GameObject* press = FindHandler(hit, PointerEventType::PointerDown);
    if (!press) press = FindHandler(hit, PointerEventType::PointerClick);
    s->press = press;
    // Looked up apart from the press, so a button can be pressed while a scroll view above it is
    // the one to drag.
    s->drag = FindHandler(hit, PointerEventType::Drag);
    d.eligibleForClick = true;
    d.dragging = false;
    Sync(*s);
    if (press) Execute(press, PointerEventType::PointerDown, d);
    // The PointerDown handler may have destroyed objects, so the raw pointers are refreshed before
    // the next event.
    Sync(*s);
    if (GameObject* drag = s->drag.Get())
        Execute(drag, PointerEventType::InitializePotentialDrag, d);
}

void EventSystem::PointerMove(int pointerId, Vec2 position) {
    Slot* s = Find(pointerId);
    if (!s) return;
    PointerEventData& d = s->data;
    d.delta = position - d.position;
    d.position = position;
    if (d.delta == Vec2{}) return;
    Sync(*s);
    GameObject* drag = s->drag.Get();
    // Measured from the press, not from the last move, so slow drags add up. With a threshold of
    // 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10 away.
    if (drag && !d.dragging && (position - d.pressPosition).Length() >= dragThreshold) {
        d.dragging = true;
        Execute(drag, PointerEventType::BeginDrag, d);
        GameObject* press = s->press.Get();
        // The pressed object gets its PointerUp now, and the reference is dropped so that Release
        // doesn't send a second one. An object that is both pressed and dragged keeps its press
        // until the release.
        if (press && press != drag) {
            Execute(press, PointerEventType::PointerUp, d);
            s->press.Reset();
        }
        d.eligibleForClick = false;
        Sync(*s);
    }
    // The move that begins a drag also sends the first Drag. The receiver is read again because
    // BeginDrag may have destroyed it.
    if (d.dragging && (drag = s->drag.Get())) Execute(drag, PointerEventType::Drag, d);
}

void EventSystem::PointerUp(int pointerId, Vec2 position) {
    Slot* s = Find(pointerId);
    if (!s) return;
    // A release away from the last position counts as a move first, so a jump past the threshold
    // ends as a drag, not a click.
    if (!(position == s->data.position)) PointerMove(pointerId, position);
    // Handlers run by that move may have cancelled the pointer and freed its slot.
    s = Find(pointerId);
    if (!s) return;
    s->current = Raycast(position);
    Release(*s, false);
}

void EventSystem::PointerCancel(int pointerId) {
    if (Slot* s = Find(pointerId)) Release(*s, true);
}

void EventSystem::Release(Slot& s, bool cancelled) {
    PointerEventData& d = s.data;
    Sync(s);
    GameObject* press = s.press.Get();
    // Sent for a cancelled press too, so the object can undo its pressed state; only the click is
    // withheld.
    if (press) Execute(press, PointerEventType::PointerUp, d);
    if (!cancelled && press && d.eligibleForClick) {
        GameObject* over = s.current.Get();
        // Compares click receivers, not the objects hit: pressing a button's label and releasing
        // over its icon still clicks the button.
        if (over && FindHandler(over, PointerEventType::PointerClick) == press)
            Execute(press, PointerEventType::PointerClick, d);
    }
    Sync(s);
    if (GameObject* drag = s.drag.Get(); drag && d.dragging)
        Execute(drag, PointerEventType::EndDrag, d);
    // Freed only after the last event, so pointerData still finds the pointer while handlers run.
    s.inUse = false;
    s.pressOnUI = false;
    s.press.Reset();
    s.drag.Reset();
    s.pressRaycast.Reset();
    s.current.Reset();
}

bool EventSystem::IsPointerDown(int pointerId) const { return Find(pointerId) != nullptr; }

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    const Slot* s = Find(pointerId);
    return s ? &s->data : nullptr;
}

bool EventSystem::PendingTouch(int pointerId, Vec2& canvasPosition, bool& began) const {
    // Once OnUpdate has run this frame, the slots are current and Input needn't be consulted.
    if (!readInput || _dispatchedFrame == Time::frameCount) return false;
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.fingerId != pointerId) continue;
        canvasPosition = _ui.ScreenToCanvas(t.position);
        began = t.phase == TouchPhase::Began;
        return true;
    }
    return false;
}

bool EventSystem::PressBeganOnUI(int pointerId) {
    Vec2 p;
    bool began = false;
    // Only a touch that began this frame needs a raycast here; an older one has its answer stored
    // in the slot.
    if (PendingTouch(pointerId, p, began) && began) return Raycast(p) != nullptr;
    const Slot* s = Find(pointerId);
    return s && s->pressOnUI;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    Vec2 p;
    bool began = false;
    if (PendingTouch(pointerId, p, began)) return Raycast(p) != nullptr;
    const Slot* s = Find(pointerId);
    // Fed pointers, and touches already dispatched, are tested at their last known position.
    return s && Raycast(s->data.position) != nullptr;
}

void EventSystem::OnUpdate(float) {
    if (!readInput) return;
    // Stamped before dispatch, so queries made by handlers use the slots.
    _dispatchedFrame = Time::frameCount;
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        const Vec2 p = _ui.ScreenToCanvas(t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, p);
                break;
            case TouchPhase::Moved:
                PointerMove(t.fingerId, p);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                PointerUp(t.fingerId, p);
                break;
            case TouchPhase::Canceled:
                PointerCancel(t.fingerId);
                break;
        }
    }
}

}  // namespace engine::ui

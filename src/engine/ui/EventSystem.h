#pragma once
#include <cstdint>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::ui {

class UISystem;

// Turns pointers into UI events (Unity's EventSystem with its touch input module). Each frame,
// after the behaviours' Update, it reads the engine's Input touches (the mouse included) and sends:
//   down  -> PointerDown to the first object from the topmost raycast target up that takes it
//            (else the first that takes clicks), InitializePotentialDrag to the drag receiver;
//   move  -> past `dragThreshold` from the press: BeginDrag to the first object up that takes
//            drags, and PointerUp to the pressed object (so a press that turns into a scroll does
//            not click); then Drag while it moves;
//   up    -> PointerUp to the pressed object, PointerClick when the pointer is over the same
//            object and no drag began, EndDrag to the dragged object.
// Inactive objects and disabled components receive nothing. Pointers can also be fed directly
// in canvas units (tests, bots); such calls dispatch at once.
//
// Game code asks whether a finger belongs to the UI with PressBeganOnUI (the press started over
// a raycast target) or IsPointerOverUI; both answer correctly in FixedUpdate too, before this
// frame's pointers have been dispatched.
class EventSystem : public EngineSystem {
  public:
    static constexpr int kMaxPointers = 16;

    explicit EventSystem(World& world);
    // The current world's event system, or null when no canvas was ever enabled there.
    static EventSystem* Current();

    int Order() const override { return -100; }
    void OnUpdate(float dt) override;

    void PointerDown(int pointerId, Vec2 canvasPosition);
    void PointerMove(int pointerId, Vec2 canvasPosition);
    void PointerUp(int pointerId, Vec2 canvasPosition);
    // Ends a press without a click (the system took the finger away).
    void PointerCancel(int pointerId);

    bool IsPointerDown(int pointerId) const;
    // While `pointerId` is down: true when its press began over the UI.
    bool PressBeganOnUI(int pointerId);
    // True when the pointer (down now, fed or from Input) is over a raycast target.
    bool IsPointerOverUI(int pointerId);
    // The topmost raycast target at a canvas point, or null.
    GameObject* Raycast(Vec2 canvasPoint);
    // The pointer's event data while it is down, or null.
    const PointerEventData* pointerData(int pointerId) const;

    // Canvas units a press must travel before it becomes a drag.
    float dragThreshold = 10.f;
    // False: Input is not read (only fed pointers count).
    bool readInput = true;

  private:
    struct Slot {
        bool inUse = false;
        bool pressOnUI = false;
        PointerEventData data;
        Ref<GameObject> press, drag, pressRaycast, current;
    };
    Slot* Find(int pointerId);
    const Slot* Find(int pointerId) const;
    Slot* Acquire(int pointerId);
    void Sync(Slot& s);
    void Release(Slot& s, bool cancelled);
    // A touch of this frame that has not been dispatched yet, or null.
    bool PendingTouch(int pointerId, Vec2& canvasPosition, bool& began) const;

    UISystem& _ui;
    Slot _slots[kMaxPointers];
    uint64_t _dispatchedFrame = UINT64_MAX;
};

}  // namespace engine::ui

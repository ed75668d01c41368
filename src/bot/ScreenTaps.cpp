#include "bot/ScreenTaps.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

using engine::Vec2;

Vec2 ScreenTaps::CanvasToScreen(Vec2 canvas) {
    return engine::World::Current().System<engine::RenderSystem>().ReferenceToScreen(canvas);
}

Vec2 ScreenTaps::ScreenToCanvas(Vec2 screen) {
    return engine::World::Current().System<engine::RenderSystem>().ScreenToReference(screen);
}

engine::GameObject* ScreenTaps::HitAt(Vec2 screen) {
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    return events ? events->Raycast(ScreenToCanvas(screen)) : nullptr;
}

bool ScreenTaps::IsUnder(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (const engine::GameObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool ScreenTaps::ButtonPoint(const engine::ui::Button* button, Vec2& screen) {
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    const engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(button->gameObject());
    if (!rt) return false;
    const Vec2 at = CanvasToScreen(rt->worldRect().center());
    if (!IsUnder(HitAt(at), button->gameObject())) return false;
    screen = at;
    return true;
}

bool ScreenTaps::Tap(const engine::ui::Button* button, int finger) {
    Vec2 at;
    if (!ButtonPoint(button, at)) return false;
    engine::ScriptedInput::Down(finger, at);
    engine::ScriptedInput::Up(finger, at);
    return true;
}

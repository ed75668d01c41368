#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

SizeInt CurrentScreen() { return {Screen::width, Screen::height}; }

}  // namespace

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    auto* rs = w->FindSystem<RenderSystem>();
    return rs ? rs->mainCamera() : nullptr;
}

void Camera::OnEnable() { gameObject()->world().System<RenderSystem>().RegisterCamera(this); }

void Camera::OnDisable() {
    if (auto* rs = gameObject()->world().FindSystem<RenderSystem>()) rs->UnregisterCamera(this);
}

float Camera::aspect() const {
    return Screen::height > 0
               ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height)
               : 1.f;
}

float Camera::pixelsPerUnit() const {
    return orthographicSize > 0.f ? static_cast<float>(Screen::height) / (2.f * orthographicSize)
                                  : 1.f;
}

Rect Camera::visibleWorldRect() const {
    const Vec2 c = transform().position();
    const float h = orthographicSize, w = orthographicSize * aspect();
    return {c.x - w, c.y - h, 2.f * w, 2.f * h};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    return WorldToScreen(world, transform().position(), orthographicSize, CurrentScreen());
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return ScreenToWorld(screen, transform().position(), orthographicSize, CurrentScreen());
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 cam, float size, SizeInt screen) {
    const float ppu = static_cast<float>(screen.height) / (2.f * size);
    return {static_cast<float>(screen.width) * 0.5f + (world.x - cam.x) * ppu,
            static_cast<float>(screen.height) * 0.5f + (world.y - cam.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen, Vec2 cam, float size, SizeInt s) {
    const float upp = (2.f * size) / static_cast<float>(s.height);
    return {cam.x + (screen.x - static_cast<float>(s.width) * 0.5f) * upp,
            cam.y + (screen.y - static_cast<float>(s.height) * 0.5f) * upp};
}

Affine2D Camera::WorldToWindow(Vec2 cam, float size, const RectInt& vp) {
    const float ppu = static_cast<float>(vp.height) / (2.f * size);
    const float cx = static_cast<float>(vp.x) + static_cast<float>(vp.width) * 0.5f;
    const float cy = static_cast<float>(vp.y) + static_cast<float>(vp.height) * 0.5f;
    return {ppu, 0.f, 0.f, -ppu, cx - cam.x * ppu, cy + cam.y * ppu};
}

}  // namespace engine

#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"

namespace engine {

RenderSystem::RenderSystem(World& world) : _owner(world) { SetWindowSize(_window); }

RenderSystem::~RenderSystem() {
    for (Renderer* r : _renderers)
        if (r) {
            r->_registered = false;
            r->_slot = -1;
        }
}

void RenderSystem::OnLateUpdate(float) {
    if (!_target) return;
    if (_target->showsFramesLive() && holdingFrames()) {
        ++_heldFrames;
        return;
    }
    Render();
}

void RenderSystem::HoldFrames(bool held) {
    if (held) {
        if (_holds++ == 0) _heldFrames = 0;
    } else if (_holds > 0) {
        --_holds;
    }
}

void RenderSystem::SetTarget(RenderTarget* target) {
    _target = target;
    if (_target) SetWindowSize(_target->outputSize());
}

void RenderSystem::SetWindowSize(SizeInt window) {
    _window = window;
    _viewport = Letterbox::Fit(window, _aspects);
    Screen::width = _viewport.width;
    Screen::height = _viewport.height;
}

void RenderSystem::SetAspectRange(Letterbox::Range range) {
    _aspects = range;
    SetWindowSize(_window);
}

void RenderSystem::SetReferenceResolution(Vec2 size) {
    if (size.x > 0.f && size.y > 0.f) _reference = size;
}

float RenderSystem::referenceScale() const {
    return _viewport.width > 0 ? static_cast<float>(_viewport.width) / _reference.x : 1.f;
}

Vec2 RenderSystem::canvasSize() const {
    if (_viewport.width <= 0 || _viewport.height <= 0) return _reference;
    return {_reference.x, static_cast<float>(_viewport.height) / referenceScale()};
}

Vec2 RenderSystem::ScreenToReference(Vec2 screen) const {
    const float s = referenceScale();
    return {screen.x / s, screen.y / s};
}

Vec2 RenderSystem::ReferenceToScreen(Vec2 reference) const {
    const float s = referenceScale();
    return {reference.x * s, reference.y * s};
}

Camera* RenderSystem::mainCamera() const {
    Camera* first = nullptr;
    for (Camera* c : _cameras) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void RenderSystem::Register(Renderer* r) {
    if (r->_registered) return;
    // Runs that never draw (headless) never reach BuildFrame's compaction, so the list is
    // also squeezed here once holes make up half of it: growth stays bounded by the live
    // renderers, at an amortised constant cost per registration.
    if (!_drawing && _holes >= kMinHolesToCompact &&
        static_cast<size_t>(_holes) * 2 >= _renderers.size())
        Compact();
    // Keep creation order, so that equal sort keys fall back to it without a sort.
    r->_registered = true;
    r->_slot = static_cast<int32_t>(_renderers.size());
    _renderers.push_back(r);
    ++_rendererCount;
}

void RenderSystem::Unregister(Renderer* r) {
    if (!r->_registered) return;
    if (r->_slot >= 0 && static_cast<size_t>(r->_slot) < _renderers.size() &&
        _renderers[static_cast<size_t>(r->_slot)] == r) {
        _renderers[static_cast<size_t>(r->_slot)] = nullptr;
        ++_holes;
    }
    r->_registered = false;
    r->_slot = -1;
    --_rendererCount;
}

void RenderSystem::Compact() {
    if (_holes == 0) return;
    size_t w = 0;
    for (Renderer* r : _renderers) {
        if (!r) continue;
        r->_slot = static_cast<int32_t>(w);
        _renderers[w++] = r;
    }
    _renderers.resize(w);
    _holes = 0;
}

void RenderSystem::RegisterCamera(Camera* c) {
    if (std::find(_cameras.begin(), _cameras.end(), c) == _cameras.end()) _cameras.push_back(c);
}

void RenderSystem::UnregisterCamera(Camera* c) {
    _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), c), _cameras.end());
}

void RenderSystem::AddOverlayDrawer(OverlayDrawer* drawer, int order) {
    RemoveOverlayDrawer(drawer);
    auto pos = std::find_if(_overlays.begin(), _overlays.end(),
                            [order](const OverlayEntry& e) { return e.order > order; });
    _overlays.insert(pos, {drawer, order});
}

void RenderSystem::RemoveOverlayDrawer(OverlayDrawer* drawer) {
    _overlays.erase(std::remove_if(_overlays.begin(), _overlays.end(),
                                   [drawer](const OverlayEntry& e) { return e.drawer == drawer; }),
                    _overlays.end());
}

const RenderFrame& RenderSystem::BuildFrame() {
    Compact();
    const bool record = _target && _target->wantsTextRecords();
    _world.SetRecordTexts(record);
    _overlay.SetRecordTexts(record);

    Camera* cam = mainCamera();
    if (cam) {
        const float size = cam->orthographicSize > 0.f ? cam->orthographicSize : 1.f;
        _world.Begin(Camera::WorldToWindow(cam->transform().position(), size, _viewport),
                     _viewport);
        RenderContext ctx;
        ctx.pixelsPerUnit = static_cast<float>(_viewport.height) / (2.f * size);
        // Renderers only register while visible; Draw must not enable or disable any.
        _drawing = true;
        for (size_t i = 0; i < _renderers.size(); ++i)
            if (Renderer* r = _renderers[i]) r->Draw(_world, ctx);
        _drawing = false;
    } else {
        _world.Begin(Affine2D::Identity(), _viewport);
    }
    _world.Finish();

    // Reference units (y up) to window pixels: the overlay covers the viewport.
    const float s = referenceScale();
    _overlay.Begin({s, 0.f, 0.f, -s, static_cast<float>(_viewport.x),
                    static_cast<float>(_viewport.y + _viewport.height)},
                   _viewport);
    for (size_t i = 0; i < _overlays.size(); ++i) _overlays[i].drawer->DrawOverlay(_overlay);
    _overlay.Finish();

    _frame.windowSize = _window;
    _frame.viewport = _viewport;
    _frame.background = cam ? cam->backgroundColor : Color::Black();
    _frame.passes[0] = &_world;
    _frame.passes[1] = &_overlay;
    _frame.passCount = 2;
    return _frame;
}

void RenderSystem::Render() {
    if (_target) {
        const SizeInt size = _target->outputSize();
        if (!(size == _window)) SetWindowSize(size);
    }
    // Pictures handed out but not drawn yet are made a little each shown frame, from the
    // second on (the first shows as soon as it can), so that a screen opened later finds
    // them made.
    if (_target && _framesRendered > 0 && _target->showsFramesLive())
        Sprites::MakePending(kPictureSecondsPerFrame);
    BuildFrame();
    if (_target) {
        _target->Render(_frame);
        ++_framesRendered;
    }
}

void RenderSystem::Redraw() {
    if (_target && _frame.passCount > 0) _target->Render(_frame);
}

}  // namespace engine

#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem::RenderSystem(World& world) : owner_(world) { SetWindowSize(window_); }

RenderSystem::~RenderSystem() {
    for (Renderer* r : renderers_)
        if (r) {
            r->registered_ = false;
            r->slot_ = -1;
        }
}

void RenderSystem::OnLateUpdate(float) {
    if (target_) Render();
}

void RenderSystem::SetTarget(RenderTarget* target) {
    target_ = target;
    if (target_) SetWindowSize(target_->outputSize());
}

void RenderSystem::SetWindowSize(SizeInt window) {
    window_ = window;
    viewport_ = Letterbox::Fit(window, aspects_);
    Screen::width = viewport_.width;
    Screen::height = viewport_.height;
}

void RenderSystem::SetAspectRange(Letterbox::Range range) {
    aspects_ = range;
    SetWindowSize(window_);
}

void RenderSystem::SetReferenceResolution(Vec2 size) {
    if (size.x > 0.f && size.y > 0.f) reference_ = size;
}

float RenderSystem::referenceScale() const {
    return viewport_.width > 0 ? static_cast<float>(viewport_.width) / reference_.x : 1.f;
}

Vec2 RenderSystem::canvasSize() const {
    if (viewport_.width <= 0 || viewport_.height <= 0) return reference_;
    return {reference_.x, static_cast<float>(viewport_.height) / referenceScale()};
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
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void RenderSystem::Register(Renderer* r) {
    if (r->registered_) return;
    // Runs that never draw (headless) never reach BuildFrame's compaction, so the list is
    // also squeezed here once holes make up half of it: growth stays bounded by the live
    // renderers, at an amortised constant cost per registration.
    if (!drawing_ && holes_ >= kMinHolesToCompact &&
        static_cast<size_t>(holes_) * 2 >= renderers_.size())
        Compact();
    // Keep creation order, so that equal sort keys fall back to it without a sort.
    r->registered_ = true;
    r->slot_ = static_cast<int32_t>(renderers_.size());
    renderers_.push_back(r);
    ++rendererCount_;
}

void RenderSystem::Unregister(Renderer* r) {
    if (!r->registered_) return;
    if (r->slot_ >= 0 && static_cast<size_t>(r->slot_) < renderers_.size() &&
        renderers_[static_cast<size_t>(r->slot_)] == r) {
        renderers_[static_cast<size_t>(r->slot_)] = nullptr;
        ++holes_;
    }
    r->registered_ = false;
    r->slot_ = -1;
    --rendererCount_;
}

void RenderSystem::Compact() {
    if (holes_ == 0) return;
    size_t w = 0;
    for (Renderer* r : renderers_) {
        if (!r) continue;
        r->slot_ = static_cast<int32_t>(w);
        renderers_[w++] = r;
    }
    renderers_.resize(w);
    holes_ = 0;
}

void RenderSystem::RegisterCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void RenderSystem::UnregisterCamera(Camera* c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

void RenderSystem::AddOverlayDrawer(OverlayDrawer* drawer, int order) {
    RemoveOverlayDrawer(drawer);
    auto pos = std::find_if(overlays_.begin(), overlays_.end(),
                            [order](const OverlayEntry& e) { return e.order > order; });
    overlays_.insert(pos, {drawer, order});
}

void RenderSystem::RemoveOverlayDrawer(OverlayDrawer* drawer) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                   [drawer](const OverlayEntry& e) { return e.drawer == drawer; }),
                    overlays_.end());
}

const RenderFrame& RenderSystem::BuildFrame() {
    Compact();
    const bool record = target_ && target_->wantsTextRecords();
    world_.SetRecordTexts(record);
    overlay_.SetRecordTexts(record);

    Camera* cam = mainCamera();
    if (cam) {
        const float size = cam->orthographicSize > 0.f ? cam->orthographicSize : 1.f;
        world_.Begin(Camera::WorldToWindow(cam->transform().position(), size, viewport_),
                     viewport_);
        RenderContext ctx;
        ctx.pixelsPerUnit = static_cast<float>(viewport_.height) / (2.f * size);
        // Renderers only register while visible; Draw must not enable or disable any.
        drawing_ = true;
        for (size_t i = 0; i < renderers_.size(); ++i)
            if (Renderer* r = renderers_[i]) r->Draw(world_, ctx);
        drawing_ = false;
    } else {
        world_.Begin(Affine2D::Identity(), viewport_);
    }
    world_.Finish();

    // Reference units (y up) to window pixels: the overlay covers the viewport.
    const float s = referenceScale();
    overlay_.Begin({s, 0.f, 0.f, -s, static_cast<float>(viewport_.x),
                    static_cast<float>(viewport_.y + viewport_.height)},
                   viewport_);
    for (size_t i = 0; i < overlays_.size(); ++i) overlays_[i].drawer->DrawOverlay(overlay_);
    overlay_.Finish();

    frame_.windowSize = window_;
    frame_.viewport = viewport_;
    frame_.background = cam ? cam->backgroundColor : Color::Black();
    frame_.passes[0] = &world_;
    frame_.passes[1] = &overlay_;
    frame_.passCount = 2;
    return frame_;
}

void RenderSystem::Render() {
    if (target_) {
        const SizeInt size = target_->outputSize();
        if (!(size == window_)) SetWindowSize(size);
    }
    BuildFrame();
    if (target_) {
        target_->Render(frame_);
        ++framesRendered_;
    }
}

void RenderSystem::Redraw() {
    if (target_ && frame_.passCount > 0) target_->Render(frame_);
}

}  // namespace engine

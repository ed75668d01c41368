#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ScrollSnap::ScrollSnap() {
    vertical = false;
    movementType = MovementType::Elastic;
}

float ScrollSnap::pageWidth() const { return laidOut_ ? pageWidth_ : viewport()->rect().width; }

int ScrollSnap::NearestPage(float contentX) const {
    if (pages_.empty() || pageWidth_ <= 0.f) return 0;
    const int page = static_cast<int>(std::lround(-contentX / pageWidth_));
    return std::clamp(page, 0, pageCount() - 1);
}

int ScrollSnap::CurrentPage() const {
    if (snapping_) return target_;
    if (dragging_) return NearestPage(contentPosition().x);
    return currentPage_;
}

GameObject* ScrollSnap::CurrentPageObject() const {
    const int page = CurrentPage();
    return page >= 0 && page < pageCount() ? pages_[static_cast<size_t>(page)] : nullptr;
}

void ScrollSnap::UpdateLayout() {
    RectTransform* c = content();
    if (!c) return;
    const Rect view = viewport()->rect();
    pageWidth_ = view.width;
    pages_.clear();
    for (Transform* child : c->transform().children()) pages_.push_back(child->gameObject());
    const Vec2 edge{0.f, 0.5f};
    c->SetAnchors(edge, edge);
    c->SetPivot(edge);
    c->SetSizeDelta({static_cast<float>(pages_.size()) * pageWidth_, view.height});
    for (size_t i = 0; i < pages_.size(); ++i) {
        RectTransform* page = RectTransform::Ensure(pages_[i]);
        page->SetAnchors(edge, edge);
        page->SetPivot(edge);
        if (resizePages) page->SetSizeDelta(view.size());
        page->SetAnchoredPosition({static_cast<float>(i) * pageWidth_, 0.f});
    }
    laidOut_ = true;
    if (snapping_) target_ = std::clamp(target_, 0, std::max(0, pageCount() - 1));
    currentPage_ = std::clamp(currentPage_, 0, std::max(0, pageCount() - 1));
    if (!dragging_ && !snapping_) SetContentPosition({PageX(currentPage_), 0.f});
    UpdateBounds();
}

void ScrollSnap::Place(int page) {
    snapping_ = false;
    velocity_ = {};
    currentPage_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
    SetContentPosition({PageX(currentPage_), 0.f});
}

void ScrollSnap::SetCurrentPage(int page) {
    startingScreen = page;  // before the first frame, this is where the list starts
    if (!laidOut_) UpdateLayout();
    moveStarted_ = false;
    endPending_ = false;
    Place(page);
}

void ScrollSnap::Start() {
    UpdateLayout();
    if (!moveStarted_) Place(startingScreen);
}

void ScrollSnap::BeginMove() {
    if (moveStarted_) return;
    moveStarted_ = true;
    OnPageChangeStart.Invoke();
}

void ScrollSnap::SnapTo(int page) {
    target_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
    snapping_ = true;
}

void ScrollSnap::GoToScreen(int page) {
    if (pages_.empty() || page < 0 || page >= pageCount() || dragging_) return;
    if (!snapping_ && page == currentPage_) return;
    BeginMove();
    SnapTo(page);
}

void ScrollSnap::NextScreen() {
    if (CurrentPage() + 1 < pageCount()) GoToScreen(CurrentPage() + 1);
}

void ScrollSnap::PreviousScreen() {
    if (CurrentPage() > 0) GoToScreen(CurrentPage() - 1);
}

void ScrollSnap::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    if (!content() || pages_.empty()) return;
    switch (type) {
        case PointerEventType::InitializePotentialDrag:
            return;  // a touch alone leaves a snap running
        case PointerEventType::BeginDrag: {
            if (dragging_) return;
            dragStartPage_ = CurrentPage();
            ScrollRect::OnPointerEvent(type, data);
            if (!dragging_) return;
            snapping_ = false;
            sampleCount_ = 0;
            Sample(contentPosition().x);
            BeginMove();
            return;
        }
        case PointerEventType::EndDrag: {
            const bool was = dragging_;
            ScrollRect::OnPointerEvent(type, data);
            if (!was || dragging_) return;
            const float v = ReleaseVelocity();
            velocity_ = {v, 0.f};
            int page = NearestPage(contentPosition().x + v * projection);
            if (std::fabs(v) >= flickSpeed) {
                // Content moving left brings the next page in.
                const int dir = v < 0.f ? 1 : -1;
                if ((page - dragStartPage_) * dir <= 0) page = dragStartPage_ + dir;
            }
            SnapTo(page);
            return;
        }
        default:
            ScrollRect::OnPointerEvent(type, data);
            return;
    }
}

void ScrollSnap::UpdateMotion(float dt) {
    if (!snapping_) return;
    // A critically damped spring toward the page, starting with the content's velocity.
    const float goal = PageX(target_);
    const float w = snapStiffness;
    float e = contentPosition().x - goal;
    float v = velocity_.x;
    const float k = std::exp(-w * dt);
    const float s = (v + w * e) * dt;
    e = (e + s) * k;
    v = (v - w * s) * k;
    if (std::fabs(e) < 1.f && std::fabs(v) < 30.f) {
        Place(target_);
        moveStarted_ = false;
        endPending_ = true;
        return;
    }
    velocity_ = {v, 0.f};
    SetContentPosition({goal + e, contentPosition().y});
}

void ScrollSnap::LateUpdate() {
    RectTransform* c = content();
    if (c && (!laidOut_ || static_cast<size_t>(c->transform().childCount()) != pages_.size() ||
              viewport()->rect().width != pageWidth_))
        UpdateLayout();
    ScrollRect::LateUpdate();
    if (dragging_) Sample(contentPosition().x);
    if (endPending_) {
        endPending_ = false;
        OnPageChangeEnd.Invoke(currentPage_);
    }
}

void ScrollSnap::Sample(float x) {
    samples_[sampleNext_] = {Time::unscaledTime, x};
    sampleNext_ = (sampleNext_ + 1) % kSamples;
    sampleCount_ = std::min(sampleCount_ + 1, kSamples);
}

float ScrollSnap::ReleaseVelocity() const {
    // Over the last tenth of a second: the lagging per-frame estimate misses a quick flick.
    constexpr double kWindow = 0.1;
    const double now = Time::unscaledTime;
    const float x = contentPosition().x;
    const PositionSample* oldest = nullptr;
    for (int i = 0; i < sampleCount_; ++i) {
        const PositionSample& s = samples_[(sampleNext_ - 1 - i + kSamples) % kSamples];
        if (s.time >= now - 1e-6) continue;
        if (s.time < now - kWindow - 1e-6) break;
        oldest = &s;
    }
    if (!oldest) return 0.f;
    return static_cast<float>((x - oldest->x) / (now - oldest->time));
}

void ScrollSnap::OnPositionChanged(Vec2 normalized) { OnScroll.Invoke(normalized.x); }

void ScrollSnap::OnDisable() {
    // A list hidden mid-move comes back at rest on the page it was heading for.
    if (snapping_ || dragging_) Place(CurrentPage());
    moveStarted_ = false;
    endPending_ = false;
    ScrollRect::OnDisable();
}

}  // namespace engine::ui

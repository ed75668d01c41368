/*
 * Pages a row of equally wide children: content x is 0 on the first page and one page width lower
 * for each page after it. Drags go through ScrollRect; a release or a GoToScreen request sets
 * _target, and UpdateMotion, called from the base LateUpdate, springs the content there in place
 * of inertia. _moveStarted spans a whole movement until the content rests, and _endPending carries
 * the arrival to the end of LateUpdate. UpdateLayout has to fill _pages and _pageWidth before
 * paging can work.
 */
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

float ScrollSnap::pageWidth() const { return _laidOut ? _pageWidth : viewport()->rect().width; }

int ScrollSnap::NearestPage(float contentX) const {
    // With no pages the clamp range below would be 0..-1, which std::clamp does not allow.
    if (_pages.empty() || _pageWidth <= 0.f) return 0;
    // At 720 per page, x = -1000 gives 1.39 and so page 1.
    const int page = static_cast<int>(std::lround(-contentX / _pageWidth));
    return std::clamp(page, 0, pageCount() - 1);
}

int ScrollSnap::CurrentPage() const {
    if (_snapping) return _target;
    if (_dragging) return NearestPage(contentPosition().x);
    return _currentPage;
}

GameObject* ScrollSnap::CurrentPageObject() const {
    const int page = CurrentPage();
    return page >= 0 && page < pageCount() ? _pages[static_cast<size_t>(page)] : nullptr;
}

void ScrollSnap::UpdateLayout() {
    RectTransform* c = content();
    if (!c) return;
    const Rect view = viewport()->rect();
    _pageWidth = view.width;
    _pages.clear();
    for (Transform* child : c->transform().children()) _pages.push_back(child->gameObject());
    const Vec2 edge{0.f, 0.5f};
    c->SetAnchors(edge, edge);
    c->SetPivot(edge);
    c->SetSizeDelta({static_cast<float>(_pages.size()) * _pageWidth, view.height});
    for (size_t i = 0; i < _pages.size(); ++i) {
        RectTransform* page = RectTransform::Ensure(_pages[i]);
        page->SetAnchors(edge, edge);
        page->SetPivot(edge);
        if (resizePages) page->SetSizeDelta(view.size());
        page->SetAnchoredPosition({static_cast<float>(i) * _pageWidth, 0.f});
    }
    _laidOut = true;
    if (_snapping) _target = std::clamp(_target, 0, std::max(0, pageCount() - 1));
    _currentPage = std::clamp(_currentPage, 0, std::max(0, pageCount() - 1));
    // A running drag or snap is left where it is; UpdateMotion works out its goal from _target
    // each frame and so picks up a new page width.
    if (!_dragging && !_snapping) SetContentPosition({PageX(_currentPage), 0.f});
    UpdateBounds();
}

void ScrollSnap::Place(int page) {
    _snapping = false;
    _velocity = {};
    _currentPage = std::clamp(page, 0, std::max(0, pageCount() - 1));
    SetContentPosition({PageX(_currentPage), 0.f});
}

void ScrollSnap::SetCurrentPage(int page) {
    startingScreen = page;  // before the first frame, this is where the list starts
    if (!_laidOut) UpdateLayout();
    // Both flags are dropped so that a move cut short by the jump does not raise OnPageChangeEnd.
    _moveStarted = false;
    _endPending = false;
    Place(page);
}

void ScrollSnap::Start() {
    UpdateLayout();
    if (!_moveStarted) Place(startingScreen);
}

void ScrollSnap::BeginMove() {
    if (_moveStarted) return;
    _moveStarted = true;
    OnPageChangeStart.Invoke();
}

void ScrollSnap::SnapTo(int page) {
    _target = std::clamp(page, 0, std::max(0, pageCount() - 1));
    _snapping = true;
}

void ScrollSnap::GoToScreen(int page) {
    if (_pages.empty() || page < 0 || page >= pageCount() || _dragging) return;
    // During a snap, _currentPage is still the last resting page, so asking for it is a real
    // request to turn back.
    if (!_snapping && page == _currentPage) return;
    BeginMove();
    SnapTo(page);
}

void ScrollSnap::NextScreen() {
    // CurrentPage is the target during a snap, so calls add up: two quick ones from page 0 lead to
    // page 2.
    if (CurrentPage() + 1 < pageCount()) GoToScreen(CurrentPage() + 1);
}

void ScrollSnap::PreviousScreen() {
    if (CurrentPage() > 0) GoToScreen(CurrentPage() - 1);
}

void ScrollSnap::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    if (!content() || _pages.empty()) return;
    switch (type) {
        case PointerEventType::InitializePotentialDrag:
            return;  // a touch alone leaves a snap running
        case PointerEventType::BeginDrag: {
            if (_dragging) return;
            // Read before the snap is cancelled, while CurrentPage still gives its target: a
            // forward flick that interrupts a snap from 0 to 1 goes on to page 2.
            _dragStartPage = CurrentPage();
            ScrollRect::OnPointerEvent(type, data);
            if (!_dragging) return;
            _snapping = false;
            _sampleCount = 0;
            Sample(contentPosition().x);
            BeginMove();
            return;
        }
        case PointerEventType::EndDrag: {
            const bool was = _dragging;
            ScrollRect::OnPointerEvent(type, data);
            // The base clears _dragging only for the pointer that owns the drag, so another
            // pointer's release stops here.
            if (!was || _dragging) return;
            const float v = ReleaseVelocity();
            _velocity = {v, 0.f};
            int page = NearestPage(contentPosition().x + v * projection);
            if (std::fabs(v) >= flickSpeed) {
                // Content moving left brings the next page in.
                const int dir = v < 0.f ? 1 : -1;
                // Starting on page 0 with x = -100 and v = -1000, the projected -200 still rounds
                // to page 0 at 720 per page; the flick makes it 1. SnapTo clamps a step beyond
                // either end.
                if ((page - _dragStartPage) * dir <= 0) page = _dragStartPage + dir;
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
    if (!_snapping) return;
    // A critically damped spring toward the page, starting with the content's velocity.
    const float goal = PageX(_target);
    const float w = snapStiffness;
    float e = contentPosition().x - goal;
    float v = _velocity.x;
    // The exact solution for one step, so the path does not depend on the frame rate. With
    // stiffness 20, a distance of 720 at rest becomes (720 + 1440) * exp(-2), about 292, after 0.1
    // seconds.
    const float k = std::exp(-w * dt);
    const float s = (v + w * e) * dt;
    e = (e + s) * k;
    v = (v - w * s) * k;
    if (std::fabs(e) < 1.f && std::fabs(v) < 30.f) {
        Place(_target);
        _moveStarted = false;
        _endPending = true;
        return;
    }
    _velocity = {v, 0.f};
    SetContentPosition({goal + e, contentPosition().y});
}

void ScrollSnap::LateUpdate() {
    RectTransform* c = content();
    // Only the child count and the width are compared, so reordering or swapping pages needs a
    // call to UpdateLayout.
    if (c && (!_laidOut || static_cast<size_t>(c->transform().childCount()) != _pages.size() ||
              viewport()->rect().width != _pageWidth))
        UpdateLayout();
    ScrollRect::LateUpdate();
    if (_dragging) Sample(contentPosition().x);
    // Runs after the base pass, so OnScroll for the final position comes before OnPageChangeEnd.
    if (_endPending) {
        _endPending = false;
        OnPageChangeEnd.Invoke(_currentPage);
    }
}

void ScrollSnap::Sample(float x) {
    _samples[_sampleNext] = {Time::unscaledTime, x};
    _sampleNext = (_sampleNext + 1) % kSamples;
    _sampleCount = std::min(_sampleCount + 1, kSamples);
}

float ScrollSnap::ReleaseVelocity() const {
    // Over the last tenth of a second: the lagging per-frame estimate misses a quick flick.
    constexpr double kWindow = 0.1;
    const double now = Time::unscaledTime;
    const float x = contentPosition().x;
    const PositionSample* oldest = nullptr;
    for (int i = 0; i < _sampleCount; ++i) {
        const PositionSample& s = _samples[(_sampleNext - 1 - i + kSamples) % kSamples];
        // A sample from this very frame would make the time difference zero.
        if (s.time >= now - 1e-6) continue;
        if (s.time < now - kWindow - 1e-6) break;
        oldest = &s;
    }
    if (!oldest) return 0.f;
    return static_cast<float>((x - oldest->x) / (now - oldest->time));
}

void ScrollSnap::OnPositionChanged(Vec2 normalized) { OnScroll.Invoke(normalized.x); }

// Place has to run before the base clears _dragging, which CurrentPage depends on.
void ScrollSnap::OnDisable() {
    // A list hidden mid-move comes back at rest on the page it was heading for.
    if (_snapping || _dragging) Place(CurrentPage());
    _moveStarted = false;
    _endPending = false;
    ScrollRect::OnDisable();
}

}  // namespace engine::ui

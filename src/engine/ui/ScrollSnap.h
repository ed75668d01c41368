#pragma once
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// A horizontal paged list (a horizontal scroll snap): the content's children are its pages, laid
// side by side one viewport width apart (page i's left edge at i × pageWidth from the content's
// left edge; pages and content have their pivot and anchors on their left edge's middle). After
// a drag it snaps to the page nearest to where the release velocity carries it, and a quick flick
// always moves at least one page. NextScreen, PreviousScreen and GoToScreen move in the same
// smooth way.
//
// Every movement from one resting page to the next runs OnPageChangeStart once when it begins
// (drag start or request) and OnPageChangeEnd(page) once when it comes to rest, however many
// requests or drags it took; OnScroll(position) reports every frame in which the position
// changed (0 first page .. 1 last page). SetCurrentPage jumps without any of them.
//
// With a viewport pivot in its middle, a page's centre lies at content x + page x + pageWidth / 2
// in the viewport's space, 0 being the middle of the view.
class ScrollSnap : public ScrollRect {
  public:
    // Public so that the world can see the class takes part in the late-update pass.
    void LateUpdate() override;
    ScrollSnap();

    UIEvent<> OnPageChangeStart;
    UIEvent<int> OnPageChangeEnd;
    UIEvent<float> OnScroll;

    int startingScreen = 0;
    // Size the pages to the viewport.
    bool resizePages = true;
    // Release speed (canvas units a second) that counts as a flick.
    float flickSpeed = 800.f;
    // How far ahead of the release the velocity is projected to pick the page, in seconds.
    float projection = 0.1f;
    // Stiffness of the snapping spring (per second); the default moves one page in under half a
    // second.
    float snapStiffness = 20.f;

    // While moving: the page it goes to (snapping) or is nearest to (dragging).
    int CurrentPage() const;
    GameObject* CurrentPageObject() const;
    const std::vector<GameObject*>& ChildObjects() const { return _pages; }
    int pageCount() const { return static_cast<int>(_pages.size()); }
    float pageWidth() const;
    // True while dragged or snapping.
    bool moving() const { return _dragging || _snapping; }

    void NextScreen();
    void PreviousScreen();
    void GoToScreen(int page);
    // Lays the pages out and shows `page` at once, without page-change events.
    void SetCurrentPage(int page);
    // Collects and places the pages again, keeping the current page in view.
    void UpdateLayout();

    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

  protected:
    void Start() override;
    void OnDisable() override;
    void UpdateMotion(float dt) override;
    void OnPositionChanged(Vec2 normalized) override;

  private:
    int NearestPage(float contentX) const;
    float PageX(int page) const { return -static_cast<float>(page) * _pageWidth; }
    void BeginMove();
    void Sample(float x);
    float ReleaseVelocity() const;
    void SnapTo(int page);
    void Place(int page);

    // Recent content positions while dragged, for the release velocity.
    struct PositionSample {
        double time;
        float x;
    };
    static constexpr int kSamples = 12;
    PositionSample _samples[kSamples];
    int _sampleCount = 0;
    int _sampleNext = 0;

    std::vector<GameObject*> _pages;
    float _pageWidth = 0.f;
    int _currentPage = 0;
    int _target = 0;
    int _dragStartPage = 0;
    bool _snapping = false;
    bool _moveStarted = false;
    bool _endPending = false;
    bool _laidOut = false;
};

}  // namespace engine::ui

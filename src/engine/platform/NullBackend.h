#pragma once
#include "engine/platform/Backend.h"

namespace engine {

// No window and no sound: frames are counted and kept for inspection, platform
// notifications are whatever a test asks for. Headless runs and tests use it.
class NullBackend : public Backend {
  public:
    explicit NullBackend(SizeInt size = {720, 1280}) : _size(size) {}

    const char* name() const override { return "null"; }
    SizeInt outputSize() const override { return _size; }
    void SetOutputSize(SizeInt size) { _size = size; }
    void Render(const RenderFrame& frame) override;
    bool wantsTextRecords() const override { return _recordTexts; }
    void SetRecordTexts(bool on) { _recordTexts = on; }
    void PollEvents(PlatformEvents& events) override;
    void WaitEvents(double) override {}
    void SetKeepScreenOn(bool on) override { _keepScreenOn = on; }

    // Notifications delivered by the next polls.
    void SetInBackground(bool background) { _background = background; }
    void RequestQuit() { _quit = true; }

    // What was asked of it.
    int framesRendered() const { return _frames; }
    bool keepScreenOn() const { return _keepScreenOn; }
    int lastBatchCount() const { return _lastBatches; }
    int lastTriangleCount() const { return _lastTriangles; }
    // The last frame (its draw lists stay valid until the next frame is built, while the
    // world that drew it lives).
    const RenderFrame* lastFrame() const { return _last; }
    // Whether the last frame drew this text (tags removed) in either pass.
    bool DrewText(std::string_view text) const;

  private:
    SizeInt _size;
    bool _recordTexts = true;
    bool _background = false;
    bool _quit = false;
    bool _keepScreenOn = false;
    int _frames = 0;
    int _lastBatches = 0;
    int _lastTriangles = 0;
    const RenderFrame* _last = nullptr;
};

}  // namespace engine

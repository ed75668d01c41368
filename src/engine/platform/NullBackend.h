#pragma once
#include "engine/platform/Backend.h"

namespace engine {

// No window and no sound: frames are counted and kept for inspection, platform
// notifications are whatever a test asks for. Headless runs and tests use it.
class NullBackend : public Backend {
  public:
    explicit NullBackend(SizeInt size = {720, 1280}) : size_(size) {}

    const char* name() const override { return "null"; }
    SizeInt outputSize() const override { return size_; }
    void SetOutputSize(SizeInt size) { size_ = size; }
    void Render(const RenderFrame& frame) override;
    bool wantsTextRecords() const override { return recordTexts_; }
    void SetRecordTexts(bool on) { recordTexts_ = on; }
    void PollEvents(PlatformEvents& events) override;
    void WaitEvents(double) override {}

    // Notifications delivered by the next polls.
    void SetInBackground(bool background) { background_ = background; }
    void RequestQuit() { quit_ = true; }

    // What was asked of it.
    int framesRendered() const { return frames_; }
    int lastBatchCount() const { return lastBatches_; }
    int lastTriangleCount() const { return lastTriangles_; }
    // The last frame (its draw lists stay valid until the next frame is built, while the
    // world that drew it lives).
    const RenderFrame* lastFrame() const { return last_; }
    // Whether the last frame drew this text (tags removed) in either pass.
    bool DrewText(std::string_view text) const;

  private:
    SizeInt size_;
    bool recordTexts_ = true;
    bool background_ = false;
    bool quit_ = false;
    int frames_ = 0;
    int lastBatches_ = 0;
    int lastTriangles_ = 0;
    const RenderFrame* last_ = nullptr;
};

}  // namespace engine

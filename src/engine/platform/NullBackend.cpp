#include "engine/platform/NullBackend.h"

namespace engine {

void NullBackend::Render(const RenderFrame& frame) {
    ++frames_;
    lastBatches_ = frame.batchCount();
    lastTriangles_ = frame.triangleCount();
    last_ = &frame;
}

void NullBackend::PollEvents(PlatformEvents& events) {
    events.quit = quit_;
    events.inBackground = background_;
}

bool NullBackend::DrewText(std::string_view text) const {
    if (!last_) return false;
    for (int p = 0; p < last_->passCount; ++p)
        for (const TextRecord& r : last_->passes[p]->texts())
            if (r.text == text) return true;
    return false;
}

}  // namespace engine

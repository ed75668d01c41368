#include "engine/platform/NullBackend.h"

namespace engine {

void NullBackend::Render(const RenderFrame& frame) {
    ++_frames;
    _lastBatches = frame.batchCount();
    _lastTriangles = frame.triangleCount();
    _last = &frame;
}

void NullBackend::PollEvents(PlatformEvents& events) {
    if (_feed) {
        auto feed = std::move(_feed);
        _feed = nullptr;
        feed();
    }
    events.quit = _quit;
    events.inBackground = _background;
}

bool NullBackend::DrewText(std::string_view text) const {
    if (!_last) return false;
    for (int p = 0; p < _last->passCount; ++p)
        for (const TextRecord& r : _last->passes[p]->texts())
            if (r.text == text) return true;
    return false;
}

}  // namespace engine

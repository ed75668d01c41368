#include "engine/platform/Backend.h"

#include <chrono>
#include <thread>

#include "engine/util/Log.h"

namespace engine {

void Backend::WaitEvents(double seconds) {
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double Backend::Now() const {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

bool Backend::ReadPixels(Image&) { return false; }

bool Backend::OpenURL(const char* url) {
    Log::Info("open address: %s", url ? url : "");
    return false;
}

}  // namespace engine

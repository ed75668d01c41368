#include "engine/util/ExecutablePath.h"

#if !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace engine {

std::string ExecutablePath::Folder() {
#if defined(__EMSCRIPTEN__)
    return {};
#else
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
#endif
}

}  // namespace engine

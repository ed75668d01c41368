// Writes the application icon (content/art/AppIcon) as PNGs of the asked sizes:
//   kestrony_icons --out DIR [--maskable] SIZE...
// writes DIR/kestrony-SIZE.png (a rounded tile with clear corners) or, with --maskable,
// DIR/kestrony-maskable-SIZE.png (a full-bleed square whose picture keeps inside the
// central circle that launchers' masks leave). The build runs it for the desktop's icon
// theme and the web page's manifest.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/art/AppIcon.h"
#include "engine/render/ImageResize.h"
#include "engine/render/PngWriter.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: kestrony_icons --out DIR [--maskable] SIZE... (sizes 8 to 1024)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    bool maskable = false;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--maskable") == 0) {
            maskable = true;
        } else {
            char* end = nullptr;
            const long size = std::strtol(argv[i], &end, 10);
            if (end == argv[i] || *end != '\0' || size < 8 || size > 1024) {
                std::fprintf(stderr, "kestrony_icons: '%s' is not an icon size\n", argv[i]);
                return Usage();
            }
            sizes.push_back(static_cast<int>(size));
        }
    }
    if (out.empty() || sizes.empty()) return Usage();
    const engine::Image master = content::AppIcon(content::kAppIconMaster, maskable);
    for (int size : sizes) {
        const std::string path =
            out + (maskable ? "/kestrony-maskable-" : "/kestrony-") + std::to_string(size) + ".png";
        const engine::Image icon =
            size == content::kAppIconMaster ? master : engine::ResizeImage(master, size, size);
        if (!engine::WritePng(path.c_str(), icon)) {
            std::fprintf(stderr, "kestrony_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

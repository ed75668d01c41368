// Kestrony: command line, window or headless run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bot/AutoPlayer.h"
#include "content/Content.h"
#include "content/stages/Stages.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextMesh.h"
#include "engine/store/PlatformKeyValueStore.h"

using namespace engine;

namespace {

const char* kHelp =
    "Usage: kestrony [options]\n"
    "\n"
    "  --help               show this help and exit\n"
    "  --headless           run without window or sound, 1/60 s a frame, as fast as possible\n"
    "  --autoplay           a bot plays (steers, shoots, buys upgrades, goes through the\n"
    "                       dialogs); one line per run and the totals on standard output\n"
    "  --seconds N          stop after N seconds of game time (headless default: 10)\n"
    "  --frames N           stop after N frames\n"
    "  --seed S             seed the random generator (reproducible runs)\n"
    "  --screenshot FILE    render the frame at --at seconds to a PNG file and exit\n"
    "                       (headless timing, no display needed)\n"
    "  --at SECONDS         time of the screenshot (default 0: the first frame)\n"
    "  --data-dir DIR       folder of the saved record (default $XDG_DATA_HOME/kestrony;\n"
    "                       headless runs keep it in memory unless this is given)\n"
    "  --fixed-step         frames of exactly 1/60 s in the window too (scripted tests)\n"
    "  --width W            window width in points (default 450; screenshots 720)\n"
    "  --height H           window height in points (default 800; screenshots 1280)\n"
    "  --font FILE          TrueType font for all text (also: KESTRONY_FONT)\n";

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    ApplicationOptions options;
    bool widthGiven = false, heightGiven = false, dataDirGiven = false, autoplay = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kestrony: %s needs a value\n\n%s", arg.c_str(), kHelp);
                std::exit(2);
            }
            out = argv[++i];
        };
        auto number = [&](double& out) {
            const char* text;
            value(text);
            if (!ParseNumber(text, out)) {
                std::fprintf(stderr, "kestrony: %s needs a number, not '%s'\n\n%s", arg.c_str(),
                             text, kHelp);
                std::exit(2);
            }
        };
        double n = 0.0;
        const char* text = nullptr;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autoplay") {
            autoplay = true;
        } else if (arg == "--fixed-step") {
            options.fixedTimestep = true;
        } else if (arg == "--seconds") {
            number(options.seconds);
        } else if (arg == "--frames") {
            number(n);
            options.frames = static_cast<int>(n);
        } else if (arg == "--seed") {
            value(text);
            char* end = nullptr;
            options.seed = std::strtoull(text, &end, 10);
            if (!end || *end != '\0') {
                std::fprintf(stderr, "kestrony: --seed needs a whole number, not '%s'\n\n%s", text,
                             kHelp);
                return 2;
            }
            options.seeded = true;
        } else if (arg == "--screenshot") {
            value(text);
            options.screenshotPath = text;
        } else if (arg == "--at") {
            number(options.screenshotAt);
        } else if (arg == "--data-dir") {
            value(text);
            setenv("KESTRONY_DATA_DIR", text, 1);
            dataDirGiven = true;
        } else if (arg == "--width") {
            number(n);
            options.windowSize.width = static_cast<int>(n);
            widthGiven = true;
        } else if (arg == "--height") {
            number(n);
            options.windowSize.height = static_cast<int>(n);
            heightGiven = true;
        } else if (arg == "--font") {
            value(text);
            Font::SetDefaultPath(text);
        } else {
            std::fprintf(stderr, "kestrony: unknown option '%s'\n\n%s", arg.c_str(), kHelp);
            return 2;
        }
    }
    if (options.windowSize.width <= 0 || options.windowSize.height <= 0) {
        std::fprintf(stderr, "kestrony: --width and --height must be positive\n");
        return 2;
    }
    // Nobody looks at a headless bot's frames: they are not drawn.
    if (autoplay) options.headlessDrawing = false;
    if (widthGiven) options.offscreenSize.width = options.windowSize.width;
    if (heightGiven) options.offscreenSize.height = options.windowSize.height;

    // The saved record: localStorage in a browser, files elsewhere; a headless run starts from
    // a fresh record in memory (same seed, same run) unless --data-dir names a folder.
    std::unique_ptr<KeyValueStore> store;
    if (!options.headless || dataDirGiven) {
        store = MakePlatformKeyValueStore();
        KeyValueStore::SetCurrent(store.get());
    }
    Application app(options);
    if (!app.Open()) {
        std::fprintf(stderr, "kestrony: cannot open the window (try --headless)\n");
        return 1;
    }
    // The game: its content, then the first stage (the application root and the loader, which
    // goes on to the play stage).
    content::RegisterContent();
    app.world().LoadStageNow(content::kFirstStage);
    if (!autoplay) return app.Run();
    AutoPlayer bot;
    app.SetFrameCallback([&bot] { bot.Tick(); });
    const int code = app.Run();
    bot.Finish();
    return code;
}

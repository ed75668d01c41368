// Kestrony: command line, window or headless run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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

// A spinning picture, so that the placeholder scene shows the frame loop running.
struct Spin : Behaviour {
    float degreesPerSecond = 45.f;
    void Update() override {
        transform().SetLocalRotation(transform().localRotation() +
                                     degreesPerSecond * Time::deltaTime);
    }
};

Image Disc(int size, uint32_t rgba) {
    Image img(size, size, 0u);
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r,
                        dy = static_cast<float>(y) + 0.5f - r;
            const float d = r - std::sqrt(dx * dx + dy * dy);  // distance inside the rim
            if (d <= 0.f) continue;
            const uint32_t a =
                static_cast<uint32_t>(std::min(1.f, d) * static_cast<float>(rgba >> 24));
            img.At(x, y) = (rgba & 0x00FFFFFFu) | (a << 24);
        }
    return img;
}

// The scene shown until the game's stages are wired in: replace this function.
void BuildTestScene(World& world) {
    World::BuildScope scope(world);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::FromBytes(32, 36, 64);

    const Sprite* disc = Sprites::FromImage(Disc(128, 0xFFFFFFFFu), {}, "TestDisc");
    const Sprite* square = &Sprites::White();
    const Color palette[] = {Color::FromBytes(255, 94, 91), Color::FromBytes(255, 196, 61),
                             Color::FromBytes(74, 222, 128), Color::FromBytes(56, 189, 248),
                             Color::FromBytes(192, 132, 252)};
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GameObject::Create("Disc");
        go->transform().SetLocalPosition(
            {-2.f + static_cast<float>(i), 1.5f - 0.6f * static_cast<float>(i % 2)});
        go->transform().SetLocalScale(0.6f + 0.1f * static_cast<float>(i));
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = disc;
        sr->color = palette[i];
        sr->sortingOrder = i;
    }
    GameObject* box = GameObject::Create("Box");
    box->transform().SetLocalPosition({0.f, -1.5f});
    box->transform().SetLocalScale(40.f);
    auto* boxRenderer = box->AddComponent<SpriteRenderer>();
    boxRenderer->sprite = square;
    boxRenderer->color = Color::FromBytes(255, 255, 255, 200);
    box->AddComponent<Spin>();

    GameObject* line = GameObject::Create("Line");
    auto* lr = line->AddComponent<LineRenderer>();
    lr->SetPositions({{-2.5f, -3.5f}, {0.f, -2.8f}, {2.5f, -3.5f}});
    lr->SetWidth(0.08f);
    lr->startColor = palette[3];
    lr->endColor = palette[4];

    GameObject* title = GameObject::Create("Title");
    title->transform().SetLocalPosition({0.f, 3.5f});
    auto* text = title->AddComponent<TextMesh>();
    text->text = "Kestrony";
    text->fontSize = 40;
    text->characterSize = 0.2f;
    text->anchor = TextAnchor::MiddleCenter;
    text->alignment = TextAlignment::Center;

    GameObject* hint = GameObject::Create("Hint");
    hint->transform().SetLocalPosition({0.f, -4.3f});
    auto* hintText = hint->AddComponent<TextMesh>();
    hintText->text = "<color=yellow>placeholder</color> scene";
    hintText->fontSize = 24;
    hintText->characterSize = 0.1f;
    hintText->anchor = TextAnchor::MiddleCenter;
}

}  // namespace

int main(int argc, char** argv) {
    ApplicationOptions options;
    bool widthGiven = false, heightGiven = false, dataDirGiven = false;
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
    BuildTestScene(app.world());
    return app.Run();
}

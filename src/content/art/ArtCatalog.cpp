#include "content/art/ArtCatalog.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "content/art/ArtKit.h"
#include "engine/core/Resources.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Sprites.h"

namespace content {

const ArtList& ArtEntries() {
    static const ArtList entries = [] {
        ArtList list;
        art::AddBackgroundArt(list);
        art::AddBallAndCoinArt(list);
        art::AddBulletArt(list);
        art::AddCannonArt(list);
        art::AddBossArt(list);
        art::AddWeaponArt(list);
        art::AddEffectArt(list);
        art::AddUiArt(list);
        art::AddIconArt(list);
        return list;
    }();
    return entries;
}

const ArtEntry* FindArt(std::string_view path) {
    for (const ArtEntry& e : ArtEntries())
        if (e.path == path) return &e;
    return nullptr;
}

const engine::Image& ArtPicture(const std::string& path, engine::Image& scratch) {
    if (engine::Resources::Has<engine::Image>(path)) {
        if (const engine::Image* img = engine::Resources::Load<engine::Image>(path)) return *img;
    }
    const ArtEntry* e = FindArt(path);
    scratch = e ? e->make() : engine::Image();
    return scratch;
}

namespace {

// Pictures drawn on a thread while the window starts (DrawAhead), taken over by RegisterArt.
struct DrawnAhead {
#ifndef __EMSCRIPTEN__
    std::thread worker;
#endif
    std::atomic<bool> stop{false};
    std::vector<std::pair<std::string, std::shared_ptr<engine::Image>>> pictures;
    // Waits for the picture being drawn; the rest are drawn when first used.
    void Stop() {
        stop = true;
#ifndef __EMSCRIPTEN__
        if (worker.joinable()) worker.join();
#endif
        stop = false;
    }
    ~DrawnAhead() { Stop(); }
};

DrawnAhead& Ahead() {
    static DrawnAhead ahead;
    return ahead;
}

}  // namespace

const std::vector<std::string>& FirstScreenPictures() {
    static const std::vector<std::string> paths = {
        "Images/Gameplay/Cannon/0/wheel",
        "Images/Gameplay/Cannon/0/base",
        "Images/Gameplay/Cannon/0/body",
        "Images/Gameplay/Cannon/0/barrel",
        "Images/UI/panel_dark",
        "Images/UI/coin",
        "Images/UI/button_round_green",
        "Images/UI/button_round_orange",
        "Images/UI/button_round_purple",
        "Images/UI/button_round_blue",
        "Images/UI/progress_frame",
        "Images/UI/progress_fill",
        "Images/UI/panel",
        "Images/UI/slide_bar",
        "Images/UI/swoosh",
        "Images/UI/hand",
        "Images/UI/icon_shop",
        "Images/UI/icon_mission",
        "Images/UI/icon_settings",
        "Images/UI/icon_leaderboard",
        "Images/UI/ribbon_orange",
        "Images/UI/button_blue",
        "Images/UI/button_orange",
        "Images/UI/icon_speed",
        "Images/UI/icon_power",
    };
    return paths;
}

void DrawAhead(const std::vector<std::string>& paths) {
#ifdef __EMSCRIPTEN__
    (void)paths;
#else
    DrawnAhead& ahead = Ahead();
    ahead.Stop();
    try {
        ahead.worker = std::thread([paths, &ahead] {
            for (const std::string& path : paths) {
                if (ahead.stop) return;
                if (const ArtEntry* e = FindArt(path); e && e->aliasOf.empty())
                    ahead.pictures.emplace_back(path, std::make_shared<engine::Image>(e->make()));
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: each is drawn when first used.
    }
#endif
}

void RegisterArt() {
    DrawnAhead& ahead = Ahead();
    ahead.Stop();
    for (const ArtEntry& e : ArtEntries()) {
        if (!e.aliasOf.empty()) {
            // A second name draws from the original's loaded picture.
            engine::Resources::Register<engine::Image>(e.path, [original = e.aliasOf] {
                const engine::Image* img = engine::Resources::Load<engine::Image>(original);
                return std::make_shared<engine::Image>(img ? *img : engine::Image());
            });
        } else {
            engine::Resources::Register<engine::Image>(
                e.path, [make = e.make] { return std::make_shared<engine::Image>(make()); });
        }
        engine::Sprites::DeclareSize(e.path, {e.width, e.height});
        if (e.sprite.border.any() || e.sprite.pivot.x != 0.5f || e.sprite.pivot.y != 0.5f ||
            e.sprite.pixelsPerUnit != 100.f)
            engine::Sprites::Configure(e.path, e.sprite);
    }
    for (auto& [path, picture] : ahead.pictures)
        engine::Resources::Register<engine::Image>(path, [drawn = picture] { return drawn; });
    ahead.pictures.clear();
}

namespace {

std::string FileNameFor(const std::string& path) {
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '_');
    return name + ".png";
}

// A page of every picture of one folder on a checkerboard, each scaled to fit a cell.
engine::Image ContactSheet(const std::vector<const ArtEntry*>& group,
                           const std::vector<engine::Image>& images) {
    constexpr int kCell = 200, kColumns = 6;
    const int count = static_cast<int>(group.size());
    const int rows = (count + kColumns - 1) / kColumns;
    engine::Image sheet(kCell * std::min(count, kColumns), kCell * rows);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            sheet.At(x, y) = (((x / 16) + (y / 16)) % 2) ? 0xFFB0B0B0u : 0xFF808080u;
    for (int i = 0; i < count; ++i) {
        const engine::Image& img = images[static_cast<size_t>(i)];
        if (img.empty()) continue;
        const float s =
            std::min(1.f, std::min((kCell - 8.f) / img.width, (kCell - 8.f) / img.height));
        const int w = std::max(1, static_cast<int>(img.width * s)),
                  h = std::max(1, static_cast<int>(img.height * s));
        const int ox = (i % kColumns) * kCell + (kCell - w) / 2,
                  oy = (i / kColumns) * kCell + (kCell - h) / 2;
        // Nearest-neighbour scaling is enough for a review page; blend over the checkerboard.
        engine::Image scaled(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                scaled.At(x, y) = img.At(std::min(img.width - 1, static_cast<int>(x / s)),
                                         std::min(img.height - 1, static_cast<int>(y / s)));
        engine::Canvas2D c(sheet);
        c.DrawImage(scaled, ox, oy);
    }
    return sheet;
}

}  // namespace

int WriteArtPngs(const std::string& directory, bool contactSheets) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    int written = 0;
    std::vector<const ArtEntry*> group;
    std::vector<engine::Image> groupImages;
    std::string groupFolder;
    auto flush = [&] {
        if (contactSheets && !group.empty()) {
            std::string name = groupFolder;
            std::replace(name.begin(), name.end(), '/', '_');
            const std::string file =
                (std::filesystem::path(directory) / ("sheet_" + name + ".png")).string();
            if (engine::WritePng(file.c_str(), ContactSheet(group, groupImages))) ++written;
        }
        group.clear();
        groupImages.clear();
    };
    for (const ArtEntry& e : ArtEntries()) {
        if (!e.aliasOf.empty()) continue;
        const std::string folder = e.path.substr(0, e.path.find_last_of('/'));
        if (folder != groupFolder) {
            flush();
            groupFolder = folder;
        }
        engine::Image img = e.make();
        const std::string file = (std::filesystem::path(directory) / FileNameFor(e.path)).string();
        if (!engine::WritePng(file.c_str(), img)) return -1;
        ++written;
        group.push_back(&e);
        groupImages.push_back(std::move(img));
    }
    flush();
    return written;
}

}  // namespace content

/*
 * Names the replay file of a new session and deletes old replays. NewSession makes the folder but
 * only returns a path, without creating the file; Prune scans one folder and removes what exceeds
 * the limits.
 */
#include "replay/ReplayFolder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/util/LocalDateTime.h"
#include "engine/util/Log.h"
#include "engine/util/WritablePath.h"

namespace fs = std::filesystem;

namespace {
// The dot belongs here: Prune compares this with path::extension(), which returns the dot too.
constexpr const char* kExtension = ".kreplay";
}  // namespace

std::string ReplayFolder::NewSession(const std::string& dataFolder, int64_t ticks,
                                     std::string& why) {
    const std::string folder = dataFolder + "/replays";
    if (!engine::WritablePath::PrepareFolder(folder, why)) return {};
    const engine::LocalDateTime t = engine::LocalDateTime::FromTicks(ticks);
    char name[64];
    std::snprintf(name, sizeof name, "session-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    // Two sessions started in the same second get their own files.
    std::string path = folder + "/" + name + kExtension;
    std::error_code ec;
    // The first file has no number and the next one ends in "-2". If exists() itself fails it
    // returns false, which also ends the search.
    for (int n = 2; fs::exists(path, ec) && n < 100; ++n)
        path = folder + "/" + name + "-" + std::to_string(n) + kExtension;
    return path;
}

void ReplayFolder::Prune(const std::string& folder, const std::string& keep) {
    struct Found {
        fs::path path;
        fs::file_time_type time;
        uintmax_t size;
    };
    std::vector<Found> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != kExtension) continue;
        // Separate from `ec`, which the loop condition tests, so that one unreadable entry is
        // skipped without ending the scan.
        std::error_code e;
        if (!it->is_regular_file(e) || e) continue;
        found.push_back({it->path(), it->last_write_time(e), it->file_size(e)});
    }
    // Newest first; what is past the count or the size goes.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.time > b.time; });
    size_t count = 0;
    uintmax_t bytes = 0;
    for (const Found& f : found) {
        // Paths are compared by their text, so `keep` must be spelled with the same folder as
        // `folder`; a relative and an absolute form wouldn't match.
        if (f.path == fs::path(keep)) continue;
        ++count;
        bytes += f.size;
        // Removed files still count towards `bytes`, so everything older goes as well: with 40, 30
        // and 1 MiB, the second reaches 70 and is removed, and so is the third at 71.
        if (count < kKept && bytes <= kMaxBytes) continue;  // `keep` is one of the kept
        std::error_code e;
        fs::remove(f.path, e);
        if (e) engine::Log::Warning("cannot remove the old replay %s", f.path.c_str());
    }
}

/*
 * Captures what a session starts from into a replay header and puts it back before a playback.
 * Everything but the fixed fields travels in the header's list of named texts: stored keys under a
 * prefix, the services settings under their own name, and a marker for a game server. Capture and
 * Restore must agree on those names. PlaysAlike decides separately, from the build names alone,
 * whether two builds can share a replay.
 */
#include "replay/ReplayStartState.h"

#include <string_view>

#include "data/Preference.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "services/LocalGameServices.h"
#include "services/LocalServicesConfig.h"

#ifndef KESTRONY_BUILD_ID
// Used when the build passes no id. It has no dash, so PlaysAlike accepts it only against an
// identical name.
#define KESTRONY_BUILD_ID "unknown"
#endif

namespace {

constexpr std::string_view kStorePrefix = ReplayStartState::kStorePrefix;
constexpr std::string_view kServicesName = "services.cfg";

// The stored keys a session reads at its start.
const std::string_view kStoredKeys[] = {Preference::DATA, LocalGameServices::kStoreKey};

}  // namespace

const char* ReplayStartState::BuildId() { return KESTRONY_BUILD_ID; }

bool ReplayStartState::PlaysAlike(std::string_view recordedBy, std::string_view player) {
    if (recordedBy == player) return true;
    constexpr std::string_view kPage = "-wasm";
    // The text from the last dash on is the platform and the rest the commit, so a commit may
    // contain dashes itself: "abc-dirty-linux" splits into "abc-dirty" and "-linux".
    const std::size_t dash = recordedBy.rfind('-');
    const std::size_t playerDash = player.rfind('-');
    if (dash == std::string_view::npos || playerDash == std::string_view::npos) return false;
    const std::string_view commit = recordedBy.substr(0, dash);
    // A build of unknown source names no commit to compare.
    if (commit.empty() || commit == "unknown" || commit != player.substr(0, playerDash))
        return false;
    const bool pageRecorded = recordedBy.substr(dash) == kPage;
    const bool pagePlays = player.substr(playerDash) == kPage;
    // Exactly one side must be the page. "abc-wasm" and "abc-linux" play alike, but "abc-linux"
    // and "abc-mac" don't, even though their commit is the same.
    return pageRecorded != pagePlays;
}

engine::ReplayHeader ReplayStartState::Capture(uint64_t seed, int64_t clockStartTicks,
                                               engine::SizeInt screen, bool withServer) {
    engine::ReplayHeader header;
    header.buildId = BuildId();
    header.seed = seed;
    header.clockStartTicks = clockStartTicks;
    header.width = screen.width;
    header.height = screen.height;
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    for (std::string_view key : kStoredKeys) {
        std::string value;
        // Only what reads; a key that cannot be read starts the replay without it, as the
        // game itself starts then.
        if (store.ReadString(key, value, 1u << 20).status ==
            engine::KeyValueStore::ReadStatus::Value)
            header.files.emplace_back(std::string(kStorePrefix) + std::string(key),
                                      std::move(value));
    }
    header.files.emplace_back(std::string(kServicesName), LocalServicesConfig::Current().Text());
    // Only the presence of the name counts; HadServer never looks at the text "1".
    if (withServer) header.files.emplace_back(std::string(kServerName), "1");
    return header;
}

bool ReplayStartState::HadServer(const engine::ReplayHeader& header) {
    for (const auto& [name, text] : header.files)
        if (name == kServerName) return true;
    return false;
}

// Entries under other names, such as the server marker, are passed over without an error. On
// failure, keys from earlier entries are already in `store`, so the caller shouldn't go on using
// it as a complete start state.
bool ReplayStartState::Restore(const engine::ReplayHeader& header,
                               engine::MemoryKeyValueStore& store, std::string& why) {
    for (const auto& [name, text] : header.files) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test that doesn't scan the whole name.
        if (name.rfind(kStorePrefix, 0) == 0) {
            store.SetString(std::string_view(name).substr(kStorePrefix.size()), text);
        } else if (name == kServicesName) {
            // Parsed into a local first, so that settings that don't read leave the current ones
            // as they were.
            LocalServicesConfig read;
            std::string problem;
            if (!LocalServicesConfig::Parse(text, read, problem)) {
                why = "its services settings do not read (" + problem + ")";
                return false;
            }
            LocalServicesConfig::Current() = read;
        }
    }
    return true;
}

#include "replay/ReplayStartState.h"

#include <cstdio>
#include <string_view>

#include "data/Preference.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "services/LocalGameServices.h"
#include "services/LocalServicesConfig.h"

#ifndef KESTRONY_BUILD_ID
#define KESTRONY_BUILD_ID "unknown"
#endif

namespace {

constexpr std::string_view kStorePrefix = "store:";
constexpr std::string_view kServicesName = "services.cfg";

// The stored keys a session reads at its start.
const std::string_view kStoredKeys[] = {Preference::DATA, LocalGameServices::kStoreKey};

void Line(std::string& out, const char* key, const std::string& value) {
    out += key;
    out += " = ";
    out += value;
    out += '\n';
}
void Line(std::string& out, const char* key, bool value) {
    Line(out, key, std::string(value ? "true" : "false"));
}
void Line(std::string& out, const char* key, float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.12f", static_cast<double>(value));
    Line(out, key, std::string(text));
}

// The settings in effect, in the services file's own form.
std::string ServicesText(const LocalServicesConfig& c) {
    std::string out;
    Line(out, "application_id", c.applicationId);
    Line(out, "rewarded_unit_id", c.rewardedUnitId);
    Line(out, "placement_id", c.placementId);
    Line(out, "leaderboard_id", c.leaderboardId);
    Line(out, "request_available", c.requestAvailable);
    Line(out, "request_load_seconds", c.requestLoadSeconds);
    Line(out, "request_load_fails", c.requestLoadFails);
    Line(out, "placement_available", c.placementAvailable);
    Line(out, "placement_load_seconds", c.placementLoadSeconds);
    Line(out, "video_seconds", c.videoSeconds);
    Line(out, "close_after_seconds", c.closeAfterSeconds);
    Line(out, "choice",
         std::string(c.choice == LocalServicesConfig::Choice::Watch   ? "watch"
                     : c.choice == LocalServicesConfig::Choice::Close ? "close"
                                                                      : "fail"));
    Line(out, "sign_in_accepted", c.signInAccepted);
    Line(out, "network_seed", std::to_string(c.networkSeed));
    return out;
}

}  // namespace

const char* ReplayStartState::BuildId() { return KESTRONY_BUILD_ID; }

engine::ReplayHeader ReplayStartState::Capture(uint64_t seed, int64_t clockStartTicks,
                                               engine::SizeInt screen) {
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
    header.files.emplace_back(std::string(kServicesName),
                              ServicesText(LocalServicesConfig::Current()));
    return header;
}

bool ReplayStartState::Restore(const engine::ReplayHeader& header,
                               engine::MemoryKeyValueStore& store, std::string& why) {
    for (const auto& [name, text] : header.files) {
        if (name.rfind(kStorePrefix, 0) == 0) {
            store.SetString(std::string_view(name).substr(kStorePrefix.size()), text);
        } else if (name == kServicesName) {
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

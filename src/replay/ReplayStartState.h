#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/Rect.h"
#include "engine/replay/ReplayTypes.h"

namespace engine {
class MemoryKeyValueStore;
}

// What a session starts from, as its replay keeps it: this build, the seed, the clock, the
// screen, the stored record and the other stored keys the game reads, and the local services'
// settings (services.cfg and --ads together).
class ReplayStartState {
  public:
    // A stored key's text is kept in the replay's files under this prefix and the key.
    static constexpr std::string_view kStorePrefix = "store:";

    // This build's name for replays ("<commit>-<platform>"); a replay of another build may
    // play differently.
    static const char* BuildId();
    // Whether a replay recorded by build `recordedBy` plays back the same in build `player`:
    // the same build, or the page's and a native one made from the same commit (the page's
    // build checks its replays against the native one's both ways).
    static bool PlaysAlike(std::string_view recordedBy, std::string_view player);

    // Named in a replay whose session had a game server (what its screens show depends on it).
    static constexpr std::string_view kServerName = "game-server";

    // From the current key-value store and services settings; `withServer`: the session talks
    // to a game server.
    static engine::ReplayHeader Capture(uint64_t seed, int64_t clockStartTicks,
                                        engine::SizeInt screen, bool withServer = false);
    // Whether the session of `header` had a game server.
    static bool HadServer(const engine::ReplayHeader& header);
    // Puts the stored keys into `store` and the services settings into effect. False, with
    // `why`, when the replay's settings do not read.
    static bool Restore(const engine::ReplayHeader& header, engine::MemoryKeyValueStore& store,
                        std::string& why);
};

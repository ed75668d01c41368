#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// What this device last agreed with the game server about the player's record: the server's
// version of it and a digest of the record's text as it was then. Kept beside the record; a
// state that is missing, damaged or belongs to another server or player reads as unknown, and
// an unknown state never lets either side replace the other without the player's word.
struct CloudSyncState {
    static constexpr const char* FILE_NAME = "cloud-sync";

    bool known = false;
    int64_t version = 0;  // the server's version of the record, 0 before the first upload
    uint64_t digest = 0;  // Digest() of the record's text at that version

    // A digest of a record's text: equal texts give equal digests; it tells changed from
    // unchanged, nothing more.
    static uint64_t Digest(std::string_view text);

    // The file's text for `server` and `player` (the player id, the token's part before '.').
    std::string Format(std::string_view server, std::string_view player) const;
    // The state the text holds for `server` and `player`; unknown when it is damaged or names
    // another server or player.
    static CloudSyncState Parse(std::string_view text, std::string_view server,
                                std::string_view player);
};

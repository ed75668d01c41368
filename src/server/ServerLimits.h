#pragma once
#include <cstddef>

// Sizes and rates the server holds every client to.
struct ServerLimits {
    // A request body past this is refused with 413 before it is read whole.
    std::size_t maxBodyBytes = 256 * 1024;
    // The saved record's XML; the game's own records are a few kilobytes.
    std::size_t maxRecordBytes = 128 * 1024;
    // A replay sent with its scores, and the body that carries it (base64 in JSON).
    std::size_t maxReplayBytes = 4u << 20;
    std::size_t maxReplayBodyBytes = 6u << 20;
    // Claims waiting for their replay to be played back: per player, and in all.
    int pendingPerPlayer = 4;
    int pendingTotal = 1000;
    // Every request of one address.
    double addressPerMinute = 600;
    double addressBurst = 120;
    // New players and device links from one address.
    double signInPerMinute = 2;
    double signInBurst = 10;
    // Every request of one signed-in player, over all its devices and addresses.
    double playerPerMinute = 240;
    double playerBurst = 60;
};

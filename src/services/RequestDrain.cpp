/*
 * Polls the client on the calling thread, one 5 ms sleep and one pump per turn, then aborts
 * however the loop ended.
 */
#include "services/RequestDrain.h"

#include <chrono>
#include <thread>

#include "engine/platform/HttpClient.h"

void RequestDrain::Run(engine::HttpClient& http, double seconds,
                       const std::function<void()>& pump) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    // Checked before the first sleep, so zero seconds goes straight to Abort.
    while (http.Outstanding() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pump();
    }
    http.Abort();
}

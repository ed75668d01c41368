#include "services/ServerClient.h"

#include <thread>

void ServerClient::Pump() {
    engine::HttpClient::Response response;
    while (_http.Poll(response)) {
        Lists.Answered(response);
        Achievements.Answered(response);
        Account.Answered(response);
    }
    Lists.Update();
    Achievements.Update();
}

void ServerClient::Finish(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    while (_http.Outstanding() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Pump();
    }
    _http.Abort();
}

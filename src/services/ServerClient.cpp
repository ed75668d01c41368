/*
 * Drains the shared HTTP client, offering each response to all three parts in turn, then sends the
 * requests that were waiting.
 */
#include "services/ServerClient.h"

#include "services/RequestDrain.h"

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
    RequestDrain::Run(_http, seconds, [this] { Pump(); });
}

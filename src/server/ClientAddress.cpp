/*
 * Finds the address to limit a client by, starting at the peer and stepping leftwards through the
 * forwarded header for as long as the address reached is a trusted proxy.
 */
#include "server/ClientAddress.h"

#include <arpa/inet.h>

#include <algorithm>

namespace {

std::string Trimmed(const std::string& text, std::size_t begin, std::size_t end) {
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

bool ClientAddress::IsAddress(const std::string& text) {
    unsigned char bytes[16];
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 ||
           inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

std::string ClientAddress::Of(const std::string& peer, const std::string& forwardedFor,
                              const std::vector<std::string>& trustedProxies) {
    // Compares text exactly, so a proxy must be listed in the same spelling as it arrives.
    const auto trusted = [&](const std::string& address) {
        return std::find(trustedProxies.begin(), trustedProxies.end(), address) !=
               trustedProxies.end();
    };
    std::string client = peer;
    std::size_t end = forwardedFor.size();
    // With P1 and P2 trusted, peer P1 and header "A, B, P2", the walk goes P1, P2, B and stops; A
    // is never read.
    while (trusted(client) && end > 0) {
        const std::size_t comma = forwardedFor.rfind(',', end - 1);
        const std::size_t begin = comma == std::string::npos ? 0 : comma + 1;
        std::string hop = Trimmed(forwardedFor, begin, end);
        if (!IsAddress(hop)) break;
        client = std::move(hop);
        if (comma == std::string::npos) break;
        end = comma;
    }
    return client;
}

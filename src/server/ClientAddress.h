#pragma once
#include <string>
#include <vector>

// The address a request's client is limited by. Behind a reverse proxy every request comes
// from the proxy, so a peer listed as trusted may say whom it forwards for; no one else may.
class ClientAddress {
  public:
    // `forwardedFor`: the X-Forwarded-For header (each proxy appends the address it was
    // reached from). Read from the right past the trusted proxies: the first address that is
    // not one of them is the client. An entry that is not an address ends the walk at the
    // last address known good, so a forged header never picks a key of its own.
    static std::string Of(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies);
    // An IPv4 or IPv6 address, as the proxy options take them.
    static bool IsAddress(const std::string& text);
};

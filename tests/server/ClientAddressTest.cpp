// Whose address a request is limited by, with and without a trusted proxy in front.
#include <gtest/gtest.h>

#include "server/ClientAddress.h"

// The expected answers fit a walk of the header from right to left that starts at the peer and
// goes on only while the hop reached is in `proxies`.
TEST(ClientAddress, OnlyATrustedPeerNamesTheClient) {
    const std::vector<std::string> proxies = {"127.0.0.1", "10.0.0.2"};
    struct Case {
        const char* what;
        const char* peer;
        const char* forwardedFor;
        const char* client;
    };
    const Case cases[] = {
        {"a direct client's header is its own word", "8.8.8.8", "1.2.3.4", "8.8.8.8"},
        {"the proxy without a header", "127.0.0.1", "", "127.0.0.1"},
        {"the proxy names the client", "127.0.0.1", "8.8.8.8", "8.8.8.8"},
        {"the client's own claim stays left of it", "127.0.0.1", "1.2.3.4, 8.8.8.8", "8.8.8.8"},
        {"two trusted proxies in a row", "127.0.0.1", "1.2.3.4,8.8.8.8 , 10.0.0.2", "8.8.8.8"},
        {"IPv6 clients", "127.0.0.1", "2001:db8::7", "2001:db8::7"},
        {"junk ends the walk at the last good hop", "127.0.0.1", "9.9.9.9, junk, 10.0.0.2",
         "10.0.0.2"},
        {"junk right at the proxy", "127.0.0.1", "not an address", "127.0.0.1"},
        {"only trusted hops: the farthest", "127.0.0.1", "10.0.0.2", "10.0.0.2"},
        {"empty entries", "127.0.0.1", ",,", "127.0.0.1"},
    };
    // `what` is printed on a mismatch, as the loop gives each row the same line.
    for (const Case& c : cases)
        EXPECT_EQ(ClientAddress::Of(c.peer, c.forwardedFor, proxies), c.client) << c.what;
}

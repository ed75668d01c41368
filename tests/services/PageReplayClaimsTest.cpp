// The page's replays as they wait in its store and go to the server one at a time, the
// server's answers fed in as they come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/MemoryKeyValueStore.h"
#include "services/PageReplayClaims.h"
#include "services/ReplayScoreUpload.h"
#include "services/ServerConnection.h"

namespace {

// Nothing listens there: what the client sends itself fails, and is never taken here.
constexpr const char* kUrl = "http://127.0.0.1:1";

// The tag ties an answer to a request. A PageReplayClaims gives its first request tag 1, which the
// tests rely on when they answer it by hand.
engine::HttpClient::Response Answer(uint64_t tag, int status) {
    engine::HttpClient::Response r;
    r.tag = tag;
    r.status = status;
    r.body = status == 202 ? R"({"claim":1,"status":"pending"})" : "";
    return r;
}

class PageReplayClaimsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The kept sign-in is the server's address on one line and the token on the next. It must
        // be in the store before Start, which then signs in from it without asking the server.
        store.SetString(ServerConnection::TOKEN_FILE, std::string(kUrl) + "\n7.secret\n");
        server.KeepIn(store);
        server.Start();
        ASSERT_TRUE(server.SignedIn());
    }
    std::vector<PageReplayClaims::Entry> Kept() const {
        // Reads the store and not the claims object, so it shows what would outlive the page.
        return PageReplayClaims::Parse(store.GetString(PageReplayClaims::KEY));
    }

    // Declared before the server, which keeps its sign-in here, so that it is destroyed after it.
    engine::MemoryKeyValueStore store;
    ServerConnection server{kUrl, ""};
};

TEST_F(PageReplayClaimsTest, AVisitsNewerReplayReplacesTheWaitingOneAndEarlierVisitsGoFirst) {
    {
        // The block is one visit to the page. At its end the object is gone, and only the store
        // carries the replay over to the next one.
        PageReplayClaims claims(server, store, "100");
        claims.Start();
        claims.Hidden("first part", 3, 0);
        EXPECT_TRUE(claims.sending()) << "sent as the page hides";
        // Request 1 is still out with the shorter text. The newer replay takes the place of the
        // waiting one, so there is one entry for the visit and not two.
        claims.Hidden("first part and more", 4, 0);  // hidden again before the answer
        ASSERT_EQ(claims.waiting(), 1u);
        claims.Take(Answer(1, 202));  // the server took the first part
        // Dropping the entry on this answer would lose what was played after the first request
        // went out, so the answer counts only for the text that was sent.
        EXPECT_EQ(claims.waiting(), 1u) << "the longer one still waits";
        ASSERT_EQ(Kept().size(), 1u);
        EXPECT_EQ(Kept()[0].visit, "100");
        EXPECT_EQ(Kept()[0].body, ReplayScoreUpload::Body("first part and more", 4, 0));
    }
    // The next visit: the earlier one goes first, and leaves the store once taken.
    PageReplayClaims claims(server, store, "200");
    claims.Start();
    EXPECT_EQ(claims.waiting(), 1u);
    EXPECT_FALSE(claims.sending()) << "nothing goes before a frame pumps or the page hides";
    // Hiding the page stores this visit behind the earlier one and sends the head of the queue, so
    // the request in flight carries visit 100.
    claims.Hidden("second visit", 5, 20);
    ASSERT_EQ(Kept().size(), 2u);
    EXPECT_EQ(Kept()[0].visit, "100");
    EXPECT_EQ(Kept()[1].visit, "200");
    // The tags start again at 1 with the new object, so this answers the replay of visit 100.
    claims.Take(Answer(1, 202));
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(Kept()[0].visit, "200");
    EXPECT_EQ(Kept()[0].body, ReplayScoreUpload::Body("second visit", 5, 20));
}

TEST_F(PageReplayClaimsTest, OnlyAnAnswerThatTakesOrRefusesForGoodDropsAReplay) {
    struct Case {
        int status;
        bool kept;
    };
    // The first row says nothing final about the replay: status 0 is no HTTP answer, 429 and the
    // 500s may pass, and 401 concerns the sign-in. In the second row 202 takes the replay, and the
    // others would refuse the same text again.
    const Case cases[] = {{0, true},    {429, true},  {500, true},  {503, true},  {401, true},
                          {202, false}, {400, false}, {413, false}, {422, false}, {403, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        store.SetString(PageReplayClaims::KEY, "");
        // Written anew each round, together with a connection of its own, because the 401 case
        // ends the sign-in and would spoil the rounds after it.
        store.SetString(ServerConnection::TOKEN_FILE, std::string(kUrl) + "\n7.secret\n");
        ServerConnection connection(kUrl, "");
        connection.KeepIn(store);
        connection.Start();
        PageReplayClaims claims(connection, store, "100");
        claims.Start();
        claims.Hidden("a visit", 2, 0);
        claims.Take(Answer(2, c.status));  // not the request sent: ignored
        EXPECT_TRUE(claims.sending());
        claims.Take(Answer(1, c.status));
        // A kept replay is not sent again on the spot, so a failing server is not asked in a tight
        // loop.
        EXPECT_FALSE(claims.sending());
        EXPECT_EQ(claims.waiting(), c.kept ? 1u : 0u);
        EXPECT_EQ(Kept().size(), c.kept ? 1u : 0u);
        EXPECT_EQ(connection.SignedIn(), c.status != 401) << "a 401 signs in anew";
    }
}

TEST_F(PageReplayClaimsTest, WhatDoesNotReadInTheStoreIsDropped) {
    const std::string head = "kestrony replays 1\n";
    struct Case {
        const char* what;
        std::string text;
        std::size_t entries;
    };
    std::string many = head;
    // Eleven visits, 0 to 10, are more than MAX_WAITING allows.
    for (int i = 0; i < 11; ++i) many += std::to_string(i) + " {}\n";
    // The first line must name the exact format, or nothing is read. After it each line is a
    // visit, a space and a JSON object, and a bad line costs only itself: in the mixed cases the
    // good line still counts.
    const Case cases[] = {
        {"nothing", "", 0},
        {"another format", "kestrony replays 2\n1 {}\n", 0},
        {"a line cut short", head + "1 {}\n2 {\"replay\": \"AA", 1},
        {"no body", head + "1\n2 {}\n", 1},
        {"a body that is no object", head + "1 [1]\n2 {}\n", 1},
        {"a visit with a space or past its length",
         head + "a\tb {}\n" + std::string(41, '1') + " {}\n2 {}\n", 1},
        {"more than are kept", many, PageReplayClaims::MAX_WAITING},
    };
    for (const Case& c : cases) {
        const auto entries = PageReplayClaims::Parse(c.text);
        EXPECT_EQ(entries.size(), c.entries) << c.what;
    }
    const auto newest = PageReplayClaims::Parse(many);
    EXPECT_EQ(newest.back().visit, "10") << "the oldest are the ones dropped";
    // The second body has a space of its own, which must survive, so only the first space of a
    // line may divide it.
    const std::vector<PageReplayClaims::Entry> round = {{"1", "{}"}, {"2", "{\"a\": 1}"}};
    const auto back = PageReplayClaims::Parse(PageReplayClaims::Format(round));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].body, "{\"a\": 1}");

    // At start: a damaged store item leaves nothing to send, and the page plays on.
    store.SetString(PageReplayClaims::KEY, "garbage");
    PageReplayClaims claims(server, store, "100");
    // Start must get past text without the format line and come up with an empty queue.
    claims.Start();
    EXPECT_EQ(claims.waiting(), 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "engine/store/MemoryKeyValueStore.h"
#include "services/ServerConnection.h"

// The queue file and the sign-in answer come from outside the program: every damaged form is
// skipped and the good lines around it still count.
TEST(ServerConnection, QueueFileKeepsTheHighestGoodValueOfEachBoard) {
    struct Case {
        const char* text;
        int bestLevel;
        int survival;
    };
    const Case cases[] = {
        {"best_level 12\nsurvival 3400\n", 12, 3400},
        {"best_level 12\nbest_level 30\nbest_level 7\n", 30, 0},
        {"best_level 0\nbest_level 100001\nsurvival 0\n", 0, 0},  // outside the boards' ranges
        {"best_level 100000\nsurvival 2147483647\n", 100000, 2147483647},
        {"survival 2147483648\nsurvival 99999999999\n", 0, 0},  // past an int
        {"best_level -5\nbest_level +5\nbest_level 5.5\nbest_level 0x10\n", 0, 0},
        {"best_level  5\nbest_level 5 \nbest_level\nbest_level \n", 0, 0},
        {"coins 999\nbest_level 4\n\n\ngarbage line\nsurvival 9", 4, 9},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        int queued[ServerConnection::BOARDS] = {0, 0};
        ServerConnection::ParseQueue(c.text, queued);
        EXPECT_EQ(queued[0], c.bestLevel) << c.text;
        EXPECT_EQ(queued[1], c.survival) << c.text;
    }
    const int queued[ServerConnection::BOARDS] = {12, 3400};
    int back[ServerConnection::BOARDS] = {0, 0};
    ServerConnection::ParseQueue(ServerConnection::FormatQueue(queued), back);
    EXPECT_EQ(back[0], 12);
    EXPECT_EQ(back[1], 3400);
}

TEST(ServerConnection, SignInAnswerYieldsOnlyAWellFormedToken) {
    std::string token;
    EXPECT_TRUE(ServerConnection::ParseToken(R"({"player_id": 7, "token": "7.ab_cD-9"})", token));
    EXPECT_EQ(token, "7.ab_cD-9");
    for (const std::string& bad :
         {std::string(R"({"player_id": 7})"), std::string(R"({"token": 7})"),
          std::string(R"({"token": ""})"), std::string(R"({"token": "a b"})"),
          std::string(R"({"token": "a\nb"})"), std::string(R"({"token": "7.x)"),
          std::string(R"({"token" "7.x"})"),
          std::string(R"({"token": ")") + std::string(300, 'a') + "\"}"}) {
        token = "kept";
        EXPECT_FALSE(ServerConnection::ParseToken(bad, token)) << bad;
        EXPECT_EQ(token, "kept");
    }
}

// The page keeps its sign-in and unsent scores in the browser's store instead of files: what
// one start keeps the next one reads, and a token kept for another server is not used.
TEST(ServerConnection, StoreKeepsTheTokenAndTheQueueAcrossStarts) {
    const std::string url = "http://127.0.0.1:1";  // nothing listens: every request fails
    engine::MemoryKeyValueStore store;
    {
        ServerConnection connection(url, "");
        connection.KeepIn(store);
        connection.Start();
        connection.Report(ServerConnection::Board::BestLevel, 7);
        connection.Report(ServerConnection::Board::Survival, 1200);
        connection.Report(ServerConnection::Board::BestLevel, 5);  // below the best: ignored
    }
    EXPECT_EQ(store.GetString(ServerConnection::QUEUE_FILE), "best_level 7\nsurvival 1200\n");

    struct Case {
        std::string kept;
        bool signedIn;
    };
    const Case cases[] = {
        {url + "\n7.secret\n", true},
        {"http://elsewhere:8080\n7.secret\n", false},
        {url + "\n7 secret\n", false},
        {"", false},  // what signing out leaves
    };
    for (const Case& c : cases) {
        store.SetString(ServerConnection::TOKEN_FILE, c.kept);
        ServerConnection connection(url + "/", "");
        connection.KeepIn(store);
        connection.Start();
        EXPECT_EQ(connection.SignedIn(), c.signedIn) << c.kept;
        EXPECT_EQ(connection.Queued(ServerConnection::Board::BestLevel), 7) << c.kept;
        EXPECT_EQ(connection.Queued(ServerConnection::Board::Survival), 1200) << c.kept;
    }
}

/*
 * Plays the game with the bot while the analytics log is open, then reads the log file back and
 * checks the events in it. The fixture gives each test a log path of its own, and closes the log
 * both before parsing it and at the end of the test. Each line is split into an event by plain
 * text search. The long test first matches a list of expected moments in order, then checks totals
 * over the whole log. The short one plays with the log closed and expects no file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AutoPlayFixture.h"
#include "dialogs/DialogManager.h"
#include "engine/ui/Button.h"
#include "services/AnalyticsController.h"
#include "services/LocalServicesConfig.h"
#include "shop/DialogShopCanon.h"

namespace {

struct Event {
    std::string name, parameter, value;
    double time = 0.0;
};

// The text after `"key":` up to the next comma or brace, quotes removed.
std::string Field(const std::string& line, const std::string& key) {
    // The quotes and colon are part of the search, so the key name matches `"name":` and not the
    // same word inside a value.
    const std::string lead = "\"" + key + "\":";
    const size_t at = line.find(lead);
    // For the time key this text makes std::stod throw, which fails the test, so a line without a
    // time cannot pass as zero.
    if (at == std::string::npos) return "<missing>";
    size_t from = at + lead.size();
    // A quoted value ends at the next quote, so commas and braces inside it are kept. An escaped
    // quote would cut it short.
    if (line[from] == '"') {
        const size_t end = line.find('"', from + 1);
        return line.substr(from + 1, end - from - 1);
    }
    // Bare values such as numbers end at a comma or the closing brace: `"time":12.5}` gives 12.5.
    const size_t end = line.find_first_of(",}", from);
    return line.substr(from, end - from);
}

class AnalyticsLogTest : public AutoPlayFixture {
  protected:
    void TearDown() override {
        // The log is reached through static calls and outlives the fixture object, so it is closed
        // here before its file is removed. Removing a path that does not exist is no error, which
        // the test without a log relies on.
        AnalyticsController::CloseLog();
        std::filesystem::remove(path);
        AutoPlayFixture::TearDown();
    }
    std::vector<Event> Read() {
        // Reading ends the logging: whatever the game does after this call is not in the returned
        // events.
        AnalyticsController::CloseLog();
        std::vector<Event> events;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            EXPECT_EQ(line.front(), '{');
            EXPECT_EQ(line.back(), '}');
            events.push_back({Field(line, "name"), Field(line, "parameter"), Field(line, "value"),
                              std::stod(Field(line, "time"))});
        }
        return events;
    }
    // Named after the test as well: every process under node has the same pid, and CTest runs
    // the tests of this fixture side by side.
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("kestrony_analytics_" + std::to_string(::getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl"))
            .string();
};

TEST_F(AnalyticsLogTest, AScriptedRunLogsThePartsEventsInOrderWithTheirParameters) {
    LocalServicesConfig::Current().videoSeconds = 1.f;  // videos on their card
    ASSERT_TRUE(AnalyticsController::OpenLog(path));
    StartBot();
    Run(240.f);
    // Frame() gives the bot a turn only while it exists, so from here the test alone works the
    // shop.
    bot.reset();
    // A cannon chosen in the shop.
    DialogShopCanon* shop = dialogs().DialogShopCanon();
    ASSERT_NE(shop, nullptr);
    shop->Show();
    Run(1.f);
    ASSERT_TRUE(shop->ButtonUse);
    shop->ButtonUse->Press();
    Run(0.5f);

    const std::vector<Event> events = Read();
    ASSERT_FALSE(events.empty());
    // The moments, in the order a first session meets them.
    struct Expected {
        const char* name;
        const char* parameter;
    };
    const Expected order[] = {{"start_game", "level"},      {"win_game", "time_play"},
                              {"win_game_level_1", "null"}, {"upgrade_speed", "speed"},
                              {"upgrade_power", "power"},   {"win_game_level_3", "null"},
                              {"use_cannon", "id"}};
    // The expected moments are matched as a subsequence. `next` moves on only when the awaited
    // name turns up, so other events and repeats in between are passed over, and the parameter is
    // checked on the matching event alone.
    size_t next = 0;
    for (const Event& e : events) {
        if (next < std::size(order) && e.name == order[next].name) {
            EXPECT_EQ(e.parameter, order[next].parameter) << e.name;
            ++next;
        }
    }
    EXPECT_EQ(next, std::size(order))
        << "missing from the log, in order: " << order[std::min(next, std::size(order) - 1)].name;

    // Every video shown names its network; every run started is logged with its level.
    int starts = 0, wins = 0, videos = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (i > 0) {
            EXPECT_GE(e.time, events[i - 1].time) << "times never go back";
        }
        if (e.name == "start_game") ++starts;
        if (e.name == "win_game") ++wins;
        if (e.name == AnalyticsController::WATCH_ADS) {
            ++videos;
            EXPECT_EQ(e.parameter, AnalyticsController::WATCH_ADS_TYPE);
            EXPECT_TRUE(e.value == AdsController::kRequestNetworkName ||
                        e.value == AdsController::kPlacementNetworkName)
                << e.value;
        }
    }
    // A lost or unfinished run leaves a start without a win, so the two counts need not be equal.
    EXPECT_GE(starts, wins);
    EXPECT_GT(wins, 2);
    EXPECT_EQ(videos, GameController::AdsController->VideosShown());
    // The counter is read after Read() has closed the log, so it has to keep its value through
    // CloseLog().
    EXPECT_EQ(AnalyticsController::LoggedEvents(), static_cast<int>(events.size()));
}

TEST_F(AnalyticsLogTest, WithoutALogNothingIsRecorded) {
    AnalyticsController::CloseLog();
    StartBot();
    Run(30.f);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace

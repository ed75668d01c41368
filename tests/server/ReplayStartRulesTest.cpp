// A replay's clock and settings as the server holds them to, before anything plays.
#include <gtest/gtest.h>

#include "data/Preference.h"
#include "replay/ReplayStartState.h"
#include "server/ReplayStartRules.h"
#include "services/LocalServicesConfig.h"

namespace {

// Clock courses are counted in ticks while the time of receipt is in seconds, so durations in the
// cases are written as multiples of this.
constexpr std::int64_t kSecond = engine::Clock::kTicksPerSecond;
constexpr std::int64_t kHour = 3600 * kSecond;
// Because this is exactly midnight, a start two seconds earlier falls on another calendar day,
// which the case of a start back over midnight depends on.
constexpr std::int64_t kReceived = 1798761600;  // Friday 2027-01-01 00:00 UTC

// A session that started `startAgo` before it was received and ran `played` with `jumps`.
engine::ReplayReader::ClockCourse Course(std::int64_t startAgo, std::int64_t played,
                                         std::int64_t jumps = 0, std::int64_t fall = 0) {
    engine::ReplayReader::ClockCourse clock;
    // Counted backwards from the receipt, so a negative `startAgo` puts the start in the future:
    // -14 * kHour is a clock 14 hours ahead.
    clock.startTicks = ReplayStartRules::TicksOfUnixSeconds(kReceived) - startAgo;
    clock.jumpTicks = jumps;
    // Jumps count towards the end as well as the time played. A start 25 h ago with 1 h played and
    // a 24 h jump ends exactly at the receipt.
    clock.endTicks = clock.startTicks + played + jumps;
    // The peak is the later of the two ends. A peak inside the session has to be set by the case
    // itself.
    clock.peakTicks = std::max(clock.startTicks, clock.endTicks);
    // Not derived from `jumps`: a case with a backward jump passes the fall as well, and one that
    // falls and recovers passes the fall alone.
    clock.fallTicks = fall;
    return clock;
}

}  // namespace

// What is refused follows from the start less the previous peak. A start 2 s before midnight
// against a peak 1 s after it is 3 s back and refused, while 4 s back within one day passes.
// Amounts are cut to whole units: a start 72 h ago against a peak 1 h ago is 71 h back and reads
// "2 days".
TEST(ReplayStartRules, TheClockRunsOnFromTheLastSessionAndNoFurtherThanTheTimeZones) {
    const std::int64_t received = ReplayStartRules::TicksOfUnixSeconds(kReceived);
    // Empty means no earlier session. That is not the same as 0, which stands for an earlier
    // record without a known clock.
    const std::optional<std::int64_t> fresh;
    const struct {
        const char* what;
        engine::ReplayReader::ClockCourse clock;
        std::optional<std::int64_t> previousPeak;
        const char* refused;  // nullptr: sound
    } cases[] = {
        {"a new game played just now", Course(600 * kSecond, 590 * kSecond), fresh, nullptr},
        {"a new game of long ago", Course(400 * 24 * kHour, kHour), fresh, nullptr},
        {"the next session, a day on", Course(kHour, kHour), received - 25 * kHour, nullptr},
        {"played at UTC+14, sent at once", Course(-14 * kHour, 0), received - 30 * kHour, nullptr},
        {"a clock a few minutes fast too", Course(-14 * kHour - 4 * 60 * kSecond, 0), fresh,
         nullptr},
        {"a day away in the background", Course(25 * kHour, kHour, 24 * kHour),
         received - 26 * kHour, nullptr},
        {"started within the slack of the last end", Course(kHour, kHour),
         received - kHour + 4 * kSecond, nullptr},
        {"from a record verified before clocks were kept", Course(kHour, kHour), 0, nullptr},
        {"the catch-up of a clock 3 s ahead", Course(kHour, kHour, -3 * kSecond, 3 * kSecond),
         fresh, nullptr},
        // Received at midnight: started at 23:59:58, the last session ended at 00:00:01.
        {"within the slack, but back over midnight", Course(2 * kSecond, 0), received + kSecond,
         "starts 3 s before"},
        {"within the slack on the same day", Course(-2 * kSecond, 0), received + 4 * kSecond,
         nullptr},
        {"started before the last one ended", Course(2 * kHour, kHour), received - kHour,
         "starts 60 min before the end of the session it goes on from"},
        {"set back three days", Course(3 * 24 * kHour, kHour), received - kHour,
         "starts 2 days before"},
        {"started a day ahead", Course(-24 * kHour, 0), fresh, "runs 24 h ahead"},
        {"a jump of days inside a short session",
         Course(600 * kSecond, 500 * kSecond, 3 * 86400 * kSecond), received - kHour,
         "runs 2 days ahead"},
        {"just past UTC+14 and five minutes", Course(-14 * kHour - 6 * 60 * kSecond, 0), fresh,
         "ahead of the time it was sent"},
        {"set back a day and on again", Course(kHour, kHour, 0, 24 * kHour), fresh,
         "runs back 24 h during the session"},
        {"two seconds back over midnight",
         [] {
             // A fall of 2 s is shorter than the 3 s catch-up accepted above, so it is the day
             // flag, set by hand here, that gets it refused.
             auto clock = Course(kHour, kHour, 0, 2 * kSecond);
             clock.fellADay = true;
             return clock;
         }(),
         fresh, "runs back 2 s"},
        {"a jump past every bound",
         [] {
             // Start and end stay within bounds, so the refusal can come only from the peak,
             // raised here after `Course` has worked it out.
             auto clock = Course(kHour, kHour);
             clock.peakTicks = engine::ReplayReader::ClockCourse::kClockBound;
             return clock;
         }(),
         fresh, "ahead of the time it was sent"},
    };
    for (const auto& c : cases) {
        const std::string reason = ReplayStartRules::CheckClock(c.clock, c.previousPeak, kReceived);
        // An accepted case needs an entirely empty reason. A refused one must contain its own
        // phrase, so a refusal by the wrong rule fails too.
        if (!c.refused)
            EXPECT_EQ(reason, "") << c.what;
        else
            EXPECT_NE(reason.find(c.refused), std::string::npos) << c.what << ": " << reason;
    }
}

TEST(ReplayStartRules, OnlyTheStockSettingsAndTheGamesOwnKeysStartARankedReplay) {
    const std::string record = std::string(ReplayStartState::kStorePrefix) + Preference::DATA;
    const std::string stock = LocalServicesConfig().Text();
    LocalServicesConfig ready;
    ready.ApplyAdsMode("ready");  // the same as the stock settings
    LocalServicesConfig instant;
    // The single difference from the stock settings, so the reason has to name this very setting.
    instant.videoSeconds = 0.f;
    LocalServicesConfig fails;
    fails.ApplyAdsMode("fail");
    const struct {
        const char* what;
        // A list of pairs and not a map, since one case needs the same file name twice.
        std::vector<std::pair<std::string, std::string>> files;
        const char* refused;
    } cases[] = {
        {"what the game records", {{record, "<x/>"}, {"services.cfg", stock}}, nullptr},
        {"a new game with a server", {{"services.cfg", stock}, {"game-server", "1"}}, nullptr},
        {"--ads ready", {{"services.cfg", ready.Text()}}, nullptr},
        {"the stock settings written by hand", {{"services.cfg", "choice = watch\n"}}, nullptr},
        {"no settings at all (the stock ones)", {}, nullptr},
        {"videos that end at once", {{"services.cfg", instant.Text()}}, "video_seconds"},
        {"--ads fail", {{"services.cfg", fails.Text()}}, "settings of its own"},
        {"settings that do not read", {{"services.cfg", "choice = maybe\n"}}, "do not read"},
        {"two settings", {{"services.cfg", stock}, {"services.cfg", stock}}, "two services"},
        {"a key the game does not read", {{"store:cloud-sync", "x"}}, "stored key"},
        {"a file of its own", {{"notes.txt", "x"}}, "a file the game does not read"},
    };
    for (const auto& c : cases) {
        // Everything but the files keeps its default, so the verdict rests on the files alone.
        engine::ReplayHeader header;
        header.files = c.files;
        const std::string reason = ReplayStartRules::CheckSettings(header);
        if (!c.refused)
            EXPECT_EQ(reason, "") << c.what;
        else
            EXPECT_NE(reason.find(c.refused), std::string::npos) << c.what << ": " << reason;
    }
}

/*
 * Judges whether a replay began from the game's own settings and ran on a believable clock.
 * CheckClock compares the start with the previous replay's peak, then looks at falls within the
 * session, then at the lead over the time of receipt. CheckSettings goes through the files named
 * in the replay's header. Both return the first reason found, or an empty string, and keep no
 * state.
 */
#include "server/ReplayStartRules.h"

#include <string_view>

#include "data/Preference.h"
#include "replay/ReplayStartState.h"
#include "services/LocalGameServices.h"
#include "services/LocalServicesConfig.h"

namespace {

using engine::Clock;

// A length of time as a reason shows it, rounded down to its largest unit.
std::string Duration(std::int64_t ticks) {
    // A unit is used only from two of it upward, so rounding down never hides too much: 119
    // seconds stay "119 s", 120 become "2 min", and 7199 are "119 min".
    const std::int64_t seconds = ticks / Clock::kTicksPerSecond;
    if (seconds < 120) return std::to_string(seconds) + " s";
    if (seconds < 2 * 3600) return std::to_string(seconds / 60) + " min";
    if (seconds < 2 * 86400) return std::to_string(seconds / 3600) + " h";
    return std::to_string(seconds / 86400) + " days";
}

// The first line of `text` that `stock` lacks: the setting that differs.
std::string FirstChange(const std::string& text, const std::string& stock) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // The added line breaks make this a match of whole lines, so "a=1" is not found in "a=10",
        // and the first stock line can match too. The order of the lines does not matter.
        if (("\n" + stock).find("\n" + line + "\n") == std::string::npos) return line;
        at = end + 1;
    }
    return {};
}

}  // namespace

std::int64_t ReplayStartRules::TicksOfUnixSeconds(std::int64_t seconds) {
    return Clock::kUnixEpochTicks + seconds * Clock::kTicksPerSecond;
}

// A start 3 s before the previous peak passes within one day, but a peak at 00:00:01 followed by a
// start at 23:59:59 is refused although it is only 2 s back. A previous peak of 0 lets any real
// start through.
std::string ReplayStartRules::CheckClock(const engine::ReplayReader::ClockCourse& clock,
                                         std::optional<std::int64_t> previousPeak,
                                         std::int64_t received) {
    // The game pays a daily reward on any other calendar day than the last one's, so a clock
    // may lag by the slack but never into an earlier day.
    if (previousPeak && (clock.startTicks < *previousPeak - kSlackTicks ||
                         Clock::DayOf(clock.startTicks) < Clock::DayOf(*previousPeak)))
        return "the replay's clock starts " + Duration(*previousPeak - clock.startTicks) +
               " before the end of the session it goes on from";
    if (clock.fallTicks > kSlackTicks || clock.fellADay)
        return "the replay's clock runs back " + Duration(clock.fallTicks) + " during the session";
    const std::int64_t receivedTicks = TicksOfUnixSeconds(received);
    // The allowance is 14 h 5 min: for a claim received at 12:00 UTC the replay's clock may have
    // reached 02:05 the next day.
    if (clock.peakTicks > receivedTicks + kAheadTicks)
        return "the replay's clock runs " + Duration(clock.peakTicks - receivedTicks) +
               " ahead of the time it was sent";
    return {};
}

std::string ReplayStartRules::CheckSettings(const engine::ReplayHeader& header) {
    // A default-constructed configuration stands for the game's own settings.
    const std::string stock = LocalServicesConfig().Text();
    const std::string prefix(ReplayStartState::kStorePrefix);
    int services = 0;
    for (const auto& [name, text] : header.files) {
        if (name == LocalServicesConfig::kFileName) {
            if (++services > 1) return "the replay holds two services settings";
            LocalServicesConfig read;
            std::string problem;
            // The settings are parsed and written out again, so the comparison is between two
            // texts made by the same Text(), not with the replay's own wording. The pieces of
            // replay text quoted in a reason are cut to 128 bytes.
            if (!LocalServicesConfig::Parse(text, read, problem))
                return "the replay's services settings do not read (" + problem.substr(0, 128) +
                       ")";
            const std::string change = FirstChange(read.Text(), stock);
            if (!change.empty())
                return "the replay starts with services settings of its own (" +
                       change.substr(0, 128) + "), not the game's";
        } else if (name.rfind(prefix, 0) == 0) {
            // The view points into the header's string, which outlives this turn of the loop. Only
            // the two keys named below may follow the prefix.
            const std::string_view key = std::string_view(name).substr(prefix.size());
            if (key != Preference::DATA && key != LocalGameServices::kStoreKey)
                return "the replay starts with a stored key the game does not read";
        } else if (name != ReplayStartState::kServerName) {
            return "the replay starts with a file the game does not read";
        }
    }
    return {};
}

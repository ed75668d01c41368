/*
 * Prints the outcome of a finished playback and turns it into the process's exit code. The session
 * supplies the frame counts and hashes, while level, coins, score and time are read from global
 * state, so the call belongs after the playback and before anything resets that state.
 */
#include "replay/PlaybackReport.h"

#include <cinttypes>

#include "app/CommandLine.h"
#include "data/Preference.h"
#include "engine/core/Time.h"
#include "engine/replay/ReplaySession.h"

int PlaybackReport::Print(const engine::ReplaySession& session, std::FILE* out) {
    const DataGame& data = Preference::Instance().DataGame;
    std::fprintf(out,
                 "replay: %zu frames (%.1f s) of %zu%s, %zu of %zu seconds checked; level %d, "
                 "coins %d, best score %d; end hash %016" PRIx64 "\n",
                 session.framesPlayed(), engine::Time::unscaledTime, session.frameCount(),
                 session.truncated() ? " (the file was cut short)" : "", session.secondsChecked(),
                 session.secondCount(), static_cast<int>(data.CurrentLevel),
                 static_cast<int>(data.Coin), static_cast<int>(data.HighScore), session.Hash());
    // A negative value stands for no mismatch; 0 is a real one and prints "between 0 s and 1 s". A
    // truncated replay doesn't change the exit code by itself.
    if (session.firstMismatch() >= 0) {
        std::fprintf(out, "replay: the world first differs between %ld s and %ld s\n",
                     session.firstMismatch(), session.firstMismatch() + 1);
        return CommandLine::EXIT_REPLAY_DIFFERS;
    }
    std::fprintf(out, "replay: every checked second matches\n");
    return CommandLine::EXIT_OK;
}

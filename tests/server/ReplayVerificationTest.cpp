// Scores rank only once the game, playing their replay back, reaches them; on each database.
#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "data/DataGame.h"
#include "data/DataGameXml.h"
#include "data/Preference.h"
#include "data/RecordProblems.h"
#include "engine/replay/ReplayReader.h"
#include "engine/replay/ReplayWriter.h"
#include "engine/util/Clock.h"
#include "replay/ReplayStartState.h"
#include "server/Base64.h"
#include "server/ClaimQueue.h"
#include "server/ReplayPlayback.h"
#include "server/ServerFixture.h"
#include "server/VerificationPool.h"
#include "services/ReplayScoreUpload.h"

using nlohmann::json;

namespace {

// A file that cannot be opened gives an empty string and no error here; it shows up later, when
// the caller uses the text.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TempFolder() {
    // mkdtemp replaces the X's in place with a unique ending, so it needs a writable string, and
    // that same string is then the folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrony-replays-XXXXXX");
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

// A bot session of the game itself, recorded; it plays on `dataDir`'s record.
struct Session {
    std::string replay;
    int level = 0;  // the record's CurrentLevel at its end
};

// `startedAt`: the local clock at its start (seconds since 1970), as a player's own clock.
Session PlaySession(const std::string& dataDir, int seconds, int seed, std::time_t startedAt) {
    // The recording sits beside the player's record and is removed once read, while the record
    // stays. That is how a second call with the same folder goes on from where the first one
    // ended.
    const std::string path = dataDir + "/session.krp";
    std::tm local{};
    // The game is given a local time without a zone. It inherits this process's environment, so
    // both read the text in the same time zone.
    localtime_r(&startedAt, &local);
    char now[32];
    std::strftime(now, sizeof now, "%Y-%m-%d %H:%M:%S", &local);
    // The command goes through a shell: the time holds a space and must stay quoted, and the
    // game's output is discarded. The call returns once the session is over, so the files can be
    // read straight after it.
    const std::string command =
        std::string(KESTRONY_GAME_BINARY) + " --headless --autoplay --seconds " +
        std::to_string(seconds) + " --seed " + std::to_string(seed) + " --now '" + now +
        "' --data-dir " + dataDir + " --record " + path + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Session session;
    session.replay = ReadAll(path);
    DataGame record;
    RecordProblems problems;
    // Read after the session has ended, so the level includes what earlier sessions in this folder
    // reached.
    DataGameXml::Read(ReadAll(dataDir + "/" + Preference::DATA), record, problems);
    session.level = record.CurrentLevel;
    std::filesystem::remove(path);
    return session;
}

// The same replay written again with its start changed.
std::string Rewritten(
    const std::string& replay, const std::function<void(engine::ReplayHeader&)>& change,
    const std::function<void(std::vector<engine::ReplayFrame>&)>& changeFrames = nullptr) {
    engine::ReplayReader reader;
    std::string why;
    EXPECT_TRUE(reader.Read(reinterpret_cast<const uint8_t*>(replay.data()), replay.size(), why))
        << why;
    // The header and the frames are copies, so the changes leave the reader's own data alone. Its
    // seconds and hashes are still needed below.
    engine::ReplayHeader header = reader.header();
    if (change) change(header);
    std::vector<engine::ReplayFrame> frames = reader.frames();
    if (changeFrames) changeFrames(frames);
    engine::ReplayWriter writer;
    EXPECT_TRUE(writer.OpenMemory(header, why)) << why;
    // Each second refers to its frames by index into the original list. `changeFrames` may
    // therefore alter a frame or its events, but must not add, remove or reorder frames: an added
    // one would be dropped or shift the others, and a removed one would be read past the end.
    for (const auto& second : reader.seconds()) {
        for (std::size_t f = second.firstFrame; f < second.firstFrame + second.frameCount; ++f) {
            writer.BeginFrame(frames[f].stepUnits);
            for (const auto& event : frames[f].events) writer.Event(event);
        }
        // The recorded hashes are written back unchanged, even where the new start or events would
        // make the game play differently.
        writer.EndSecond(second.hash);
    }
    // The replay is closed before its bytes are taken, and they are copied out because the writer
    // ends with this function.
    writer.Finish(reader.endHash());
    return std::string(writer.memory());
}

// Runs the queue and its verification on the test's own thread. `Send` leaves a claim pending, and
// nothing judges it until the test calls `RunOnce`, so a test can look at the state between the
// steps. The pool uses the queue and the queue uses the store, so they are made in that order and
// given up in the reverse one.
class ReplayVerificationTest : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A skip in the base set-up only returns from that function, so without this check the
        // rest would go on with nothing to work on.
        if (IsSkipped()) return;
        work = TempFolder();
        data = TempFolder();
        claims = std::make_unique<ClaimQueue>(*store);
        pool = MakePool(*claims);
        token = SignIn();
    }
    void TearDown() override {
        // The pool goes first, since its playback works in the folder removed below.
        pool.reset();
        // With an error code the removal reports a failure instead of throwing out of the
        // tear-down.
        std::error_code error;
        // The names are still empty when the set-up was skipped, as the tear-down runs then too.
        if (!work.empty()) std::filesystem::remove_all(work, error);
        if (!data.empty()) std::filesystem::remove_all(data, error);
    }
    // With no workers, claims are handled by calling `RunOnce`; the restart test asks for two and
    // starts them.
    std::unique_ptr<VerificationPool> MakePool(ClaimQueue& queue, int workers = 0) {
        ReplayPlayback::Limits limits;
        limits.memoryBytes = 0;  // sanitizer builds of the game reserve more
        VerificationPool::Options options;
        options.workers = workers;
        options.pollMilliseconds = 20;
        // The clock reads `nowMs` at each call, so a test makes leases and waits run out by adding
        // to it instead of sleeping.
        return std::make_unique<VerificationPool>(
            queue, ReplayPlayback(KESTRONY_GAME_BINARY, work, limits), ReplayStartState::BuildId(),
            options, [this] { return nowMs; });
    }
    ApiResponse Send(const std::string& replay, int level, int survival = 0) {
        return Call("POST", "/v1/players/me/replays", token,
                    ReplayScoreUpload::Body(replay, level, survival));
    }
    // The server's time `seconds` ago.
    std::time_t Ago(int seconds) const { return static_cast<std::time_t>(nowMs / 1000 - seconds); }
    // The newest claim comes first: after two sends, index 0 is the second one and index 1 the
    // first.
    json Claims() { return Body(Call("GET", "/v1/players/me/replays", token))["claims"]; }
    json Board(const char* board = "best_level") {
        return Body(Call("GET", std::string("/v1/leaderboards/") + board))["entries"];
    }

    std::string work, data, token;
    std::unique_ptr<ClaimQueue> claims;
    std::unique_ptr<VerificationPool> pool;
};

// Each test runs once per database, and the database's name becomes the ending of the test's name.
INSTANTIATE_TEST_SUITE_P(Databases, ReplayVerificationTest,
                         ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST_P(ReplayVerificationTest, ATrueReplayRanksAndItsEndIsWhereTheNextMayStart) {
    // It runs 120 s from 1000 s ago and so ends 880 s ago, well before the second session starts
    // 600 s ago. The two clocks are in order.
    const Session first = PlaySession(data, 120, 7, Ago(1000));
    // Goes on from the first one's record, later.
    const Session second = PlaySession(data, 120, 8, Ago(600));
    ASSERT_GE(first.level, 2);
    // The levels must differ, or the board could not show which of the two replays had been
    // ranked.
    ASSERT_GT(second.level, first.level);
    // A bare value ranks nothing.
    const json bare = Body(Call("POST", "/v1/leaderboards/best_level/scores", token,
                                json{{"value", first.level}}.dump()));
    EXPECT_EQ(bare["status"], "unverified");
    EXPECT_TRUE(Board().empty());

    const ApiResponse sent = Send(first.replay, first.level);
    ASSERT_EQ(sent.status, 202) << sent.body;
    EXPECT_EQ(Body(sent)["status"], "pending");
    ASSERT_EQ(Send(second.replay, second.level).status, 202);
    // While another worker holds the first, the second waits for it instead of being refused
    // for a start that is not verified yet.
    const std::optional<ClaimQueue::Claim> held = claims->Take(nowMs / 1000, nowMs / 1000 + 180);
    // The claim is held on a lease of 180 s, and the clock stands still meanwhile, so it cannot
    // run out before the release below.
    ASSERT_TRUE(held);
    // True although nothing gets verified: the second claim was taken, found to depend on the held
    // one and put back as pending.
    ASSERT_TRUE(pool->RunOnce());
    for (const auto& claim : Claims()) EXPECT_EQ(claim["status"], "pending") << claim;
    EXPECT_TRUE(Board().empty());

    // Released with 0, the first claim can be taken again at once, while the second is still
    // waiting out its pause.
    claims->Release(held->id, 0);
    ASSERT_TRUE(pool->RunOnce());
    EXPECT_FALSE(pool->RunOnce());  // the second waits a moment before it is tried again
    EXPECT_EQ(Claims()[1]["status"], "verified") << Claims();
    ASSERT_EQ(Board().size(), 1u);
    EXPECT_EQ(Board()[0]["value"], first.level);
    // Moves the clock past the second claim's pause. By now the first session is verified, so the
    // start it goes on from is known.
    nowMs += 3000;
    ASSERT_TRUE(pool->RunOnce());
    EXPECT_EQ(Claims()[0]["status"], "verified") << Claims();
    EXPECT_EQ(Board()[0]["value"], second.level);
}

TEST_P(ReplayVerificationTest, ReplaysThatDoNotEarnTheirScoresStayUnverified) {
    const Session session = PlaySession(data, 60, 3, Ago(600));
    ASSERT_GE(session.level, 1);
    std::string damaged = session.replay;
    // Flips some bits of one byte in the middle. The mask is not zero, so the byte is sure to
    // change.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5a);
    DataGame forged;
    // The claim made with this record is for level 501, one past the forged 500. It must fail on
    // its start, whatever the playback would reach.
    forged.CurrentLevel = 500;
    forged.Coin = 1000000;
    const std::string forgedRecord = DataGameXml::ToText(forged);
    const std::string recordName = std::string(ReplayStartState::kStorePrefix) + Preference::DATA;
    // A replay cut to an eighth of its bytes is still read as far as it goes and falls short of
    // its level, whereas one altered byte makes the whole replay damaged. The two cases expect
    // different reasons for that.
    const struct {
        const char* what;
        std::string replay;
        int level;
        int survival;
        const char* reason;
    } cases[] = {
        {"a level past the one reached", session.replay, session.level + 1, 0, "reaches level"},
        {"a survival score never made", session.replay, 0, 50, "survival best of 0"},
        {"cut to its first seconds", session.replay.substr(0, session.replay.size() / 8),
         session.level, 0, "reaches level"},
        {"damaged", damaged, session.level, 0, "damaged"},
        {"not a replay", std::string(300, 'x'), 1, 0, "damaged"},
        {"of another build",
         Rewritten(session.replay,
                   [](engine::ReplayHeader& h) {
                       // Text of its own in the reason the game's client reads back.
                       h.buildId = "0123456789ab-x86_64 \"status\":\"verified\"},{";
                   }),
         session.level, 0, "build 0123456789ab-x86_64"},
        {"with videos that end at once",
         Rewritten(session.replay,
                   [](engine::ReplayHeader& h) {
                       // The line is added to the recorded settings, which otherwise stay as they
                       // were, so the reason must single out this setting.
                       for (auto& [name, text] : h.files)
                           if (name == "services.cfg") text += "video_seconds = 0\n";
                   }),
         session.level, 0, "services settings of its own (video_seconds"},
        {"from a forged record",
         Rewritten(
             session.replay,
             [&](engine::ReplayHeader& h) { h.files.emplace_back(recordName, forgedRecord); }),
         501, 0, "not verified"},
    };
    std::string foreign;  // the claim of the other build's replay
    for (const auto& c : cases) {
        nowMs += 1000;
        const ApiResponse sent = Send(c.replay, c.level, c.survival);
        // Even damaged bytes are accepted here: sending only queues the claim, and the verdict
        // comes from `RunOnce`.
        ASSERT_EQ(sent.status, 202) << c.what << ": " << sent.body;
        // Made a string first, because comparing two character pointers would compare addresses
        // and not text.
        if (std::string(c.what) == "of another build")
            foreign = ReplayScoreUpload::ClaimOf(sent.body);
        ASSERT_TRUE(pool->RunOnce()) << c.what;
        const json claim = Claims()[0];
        EXPECT_EQ(claim["status"], "unverified") << c.what << ": " << claim;
        EXPECT_NE(claim.value("reason", "").find(c.reason), std::string::npos)
            << c.what << ": " << claim;
    }
    EXPECT_TRUE(Board().empty());
    EXPECT_TRUE(Board("survival").empty());
    // The game reads its claim's outcome out of the answer whatever the reason holds.
    std::string status, reason;
    // The reason quotes the build name, with its own "status":"verified" and closing brace.
    // Reading the answer must not take that for the claim's status or its end.
    ASSERT_TRUE(ReplayScoreUpload::ClaimOutcome(Call("GET", "/v1/players/me/replays", token).body,
                                                foreign, status, reason));
    EXPECT_EQ(status, "unverified");
    EXPECT_NE(reason.find("\"status\":\"verified\"},{; this server verifies"), std::string::npos)
        << reason;
}

TEST_P(ReplayVerificationTest, AClockSetOnOrBackByHandStaysUnverified) {
    const Session first = PlaySession(data, 60, 7, Ago(1000));  // its clock ends at Ago(940)
    const Session second = PlaySession(data, 60, 8, Ago(600));
    ASSERT_EQ(Send(first.replay, first.level).status, 202);
    // Verifying the first session fixes the clock its successor is held to, which the cases below
    // are measured against.
    ASSERT_TRUE(pool->RunOnce());
    ASSERT_EQ(Claims()[0]["status"], "verified") << Claims();
    constexpr std::int64_t kSecond = engine::Clock::kTicksPerSecond;
    constexpr std::int64_t kDay = 86400 * kSecond;
    // Moves just the start of the clock; the play and its hashes stay the same. The true start is
    // 340 s after the first session's end (940 less 600), so 400 s earlier is 60 s before it.
    const auto startMoved = [&](std::int64_t ticks) {
        return Rewritten(second.replay,
                         [=](engine::ReplayHeader& h) { h.clockStartTicks += ticks; });
    };
    // Clock jumps put in the middle of the session, as the game records a clock set by hand.
    const auto jumped = [&](std::vector<std::int64_t> jumps) {
        return Rewritten(second.replay, nullptr, [=](std::vector<engine::ReplayFrame>& frames) {
            // The jumps go into one frame in the order given. A day back and a day on cancel out,
            // so the end is where it was and only the fall in between gives it away. Three days on
            // leave the clock a few minutes short of three days ahead, which reads "2 days".
            for (const std::int64_t ticks : jumps) {
                engine::ReplayEvent jump;
                jump.kind = engine::ReplayEventKind::ClockJump;
                jump.value = ticks;
                frames[frames.size() / 2].events.push_back(jump);
            }
        });
    };
    const struct {
        const char* what;
        std::string replay;
        const char* reason;
    } cases[] = {
        {"started back before the last session ended", startMoved(-400 * kSecond),
         "starts 60 s before the end of the session it goes on from"},
        {"started a day on", startMoved(kDay), "ahead of the time it was sent"},
        {"a jump of three days inside a minute", jumped({3 * kDay}), "runs 2 days ahead"},
        {"set back a day and on again", jumped({-kDay, kDay}), "runs back 24 h"},
    };
    for (const auto& c : cases) {
        nowMs += 1000;
        ASSERT_EQ(Send(c.replay, second.level).status, 202) << c.what;
        ASSERT_TRUE(pool->RunOnce()) << c.what;
        const json claim = Claims()[0];
        EXPECT_EQ(claim["status"], "unverified") << c.what << ": " << claim;
        EXPECT_NE(claim.value("reason", "").find(c.reason), std::string::npos)
            << c.what << ": " << claim;
    }
    // Still the first session's level, so no refused claim has touched the board.
    ASSERT_EQ(Board()[0]["value"], first.level);
    // The true one still ranks: none of them moved the clock it must start after.
    ASSERT_EQ(Send(second.replay, second.level).status, 202);
    ASSERT_TRUE(pool->RunOnce());
    EXPECT_EQ(Claims()[0]["status"], "verified") << Claims();
    EXPECT_EQ(Board()[0]["value"], second.level);
}

TEST_P(ReplayVerificationTest, TheQueueIsBoundedAndARestartedServerResumesIt) {
    const Session session = PlaySession(data, 30, 5, Ago(600));
    // Fills the player's share of the queue exactly, so the next send is the first one over it.
    // The claims ask for no level, as only their number matters here.
    for (int i = 0; i < ServerLimits{}.pendingPerPlayer; ++i)
        ASSERT_EQ(Send(session.replay, 0).status, 202);
    const ApiResponse full = Send(session.replay, 0);
    EXPECT_EQ(full.status, 429) << full.body;
    EXPECT_GT(full.retryAfterSeconds, 0);
    ServerLimits small;
    // The total now equals what is already pending in the store. A new player with nothing queued
    // is therefore refused for the whole server (503) and not for a share of their own (429).
    small.pendingTotal = ServerLimits{}.pendingPerPlayer;
    MakeApi(small);
    token = SignIn("10.9.9.9");
    EXPECT_EQ(Send(session.replay, 0).status, 503);

    // A worker took one and died with it: once its lease passes another takes it again.
    ASSERT_TRUE(claims->Take(nowMs / 1000, nowMs / 1000 + 180));

    // The server stops with all of it pending; a new one on the same database resumes it.
    pool.reset();
    // The API and the queue refer to the store, so they go before it is replaced.
    api.reset();
    claims.reset();
    store = std::make_unique<GameStore>(database->Connect());
    MakeApi(ServerLimits{});
    // One second more than the 180 s lease, so the claim left by the lost worker can be taken
    // again.
    nowMs += 181000;
    claims = std::make_unique<ClaimQueue>(*store);
    pool = MakePool(*claims, 2);
    pool->Start();
    // Waits 20 s at most for the workers, which run on threads of their own from here on.
    for (int wait = 0; wait < 1000 && claims->PendingCount() > 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(claims->PendingCount(), 0);
    auto connection = database->Connect();
    // Counted in the database over all players: each accepted claim was verified once the server
    // resumed, including the one left on a lease.
    EXPECT_EQ(
        std::get<std::int64_t>(
            connection->Execute("SELECT COUNT(*) FROM score_claims WHERE status = ?", {"verified"})
                .rows[0][0]),
        ServerLimits{}.pendingPerPlayer);
}

}  // namespace

TEST(ReplayBase64, EveryTailRoundTripsAndMalformedTextIsRefused) {
    // Holds each byte value once, zero included, so the text must be handled by its length and not
    // as ending at a zero byte.
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // The sizes cover the three endings: 0 and 3 need no padding, 2 and 5 need one sign, and 1, 4
    // and 256 (85 groups of three and one over) need two.
    for (std::size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 256u}) {
        std::string back;
        // The game's encoder is paired with the server's decoder, so the two have to agree on the
        // format.
        ASSERT_TRUE(Base64::Decode(ReplayScoreUpload::Base64(bytes.substr(0, size)), back)) << size;
        EXPECT_EQ(back, bytes.substr(0, size)) << size;
    }
    std::string ignored;
    // In turn: too short, a group of three signs, too much padding, data after the padding,
    // padding before the last group, a sign outside the alphabet, and a newline after a whole
    // group.
    for (const char* bad : {"A", "AB=", "A===", "AB=C", "AB==AAAA", "AB*=", "QUJD\n"})
        EXPECT_FALSE(Base64::Decode(bad, ignored)) << bad;
}

// The cloud save's rules, its sync state and the server's answers fed in as they come, up to the
// dialog at the menu and the record it replaces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "../data/PreferenceFixture.h"
#include "../dialogs/DialogFixture.h"
#include "data/DataGameXml.h"
#include "dialogs/DialogCloudSave.h"
#include "services/CloudJson.h"
#include "services/CloudSave.h"
#include "services/CloudSyncState.h"
#include "services/ServerConnection.h"

namespace {

using Decision = CloudSave::Decision;
using Phase = CloudSave::Phase;
using Response = engine::HttpClient::Response;

// Nothing listens there: what the client sends itself fails and is never taken in these tests
// unless a frame pumps it.
constexpr const char* kUrl = "http://127.0.0.1:1";

// Builds a record from DataGame's defaults with just the level and coins changed, in the text form
// the store and the server hold. The level counts from zero: RecordText(9, 999) is summarised as
// level 10.
std::string RecordText(int level, int coins) {
    DataGame record;
    record.CurrentLevel = level;
    record.Coin = coins;
    return DataGameXml::ToText(record);
}

// Returns the record as a JSON string literal, quotes included, by cutting it out of an upload
// body. This relies on "record" being the last member of that body.
std::string JsonString(std::string_view text) {
    // PutBody escapes a record the way the server's answer does.
    const std::string body = CloudJson::PutBody(0, text);
    // `"record": ` is 10 characters long, so `start` lands on the opening quote of the value; the
    // extra 1 taken off below drops the body's closing brace.
    const std::size_t start = body.find("\"record\": ") + 10;
    return body.substr(start, body.size() - start - 1);
}

// The tag says which request an answer belongs to. A default-made Response keeps tag 0, which the
// table of refused answers uses to mean "no such answer".
Response Answer(uint64_t tag, int status, std::string body = {}) {
    Response r;
    r.tag = tag;
    r.status = status;
    r.body = std::move(body);
    return r;
}
Response RecordAnswer(int64_t version, std::string_view record) {
    return Answer(1, 200,
                  "{\"version\": " + std::to_string(version) + ", \"record\": " +
                      JsonString(record) + ", \"updated_at\": \"2027-01-03T05:00:00Z\"}");
}
// Tag 1 marks the answer to a fetch and tag 2 the answer to an upload, so a test can hand either
// to Take without a request having reached a server.
Response Fetched(int status, std::string body = {}) { return Answer(1, status, std::move(body)); }
Response Uploaded(int status, std::string body = {}) { return Answer(2, status, std::move(body)); }

// The sync state is bound to one server and one player: read back for a different URL or player,
// the same text counts as unknown, so an agreement made elsewhere can't decide what happens to
// this record.
TEST(CloudSyncState, ReadsBackWhatItWroteAndTakesNothingElse) {
    CloudSyncState state;
    state.version = 41;
    state.digest = CloudSyncState::Digest("record");
    const std::string text = state.Format(kUrl, "7");
    const CloudSyncState back = CloudSyncState::Parse(text, kUrl, "7");
    ASSERT_TRUE(back.known);
    EXPECT_EQ(back.version, 41);
    EXPECT_EQ(back.digest, state.digest);
    EXPECT_FALSE(CloudSyncState::Parse(text, "http://elsewhere", "7").known) << "another server";
    EXPECT_FALSE(CloudSyncState::Parse(text, kUrl, "8").known) << "another player";
    EXPECT_NE(CloudSyncState::Digest("record"), CloudSyncState::Digest("recorc"));

    // A valid beginning, so that the cases built on it can only fail for their version and digest
    // lines: no digest, a negative number, a stray letter, a leading zero, an upper-case hex
    // digit, 15 digits instead of 16, a line too many, and a number beyond 64 bits.
    const std::string head = std::string("kestrony cloud sync 1\nserver ") + kUrl + "\nplayer 7\n";
    for (const std::string& bad : {
             std::string(),
             text.substr(0, text.size() - 1),  // cut short
             head + "version 41\n",
             head + "version -4\ndigest 0123456789abcdef\n",
             head + "version 4x\ndigest 0123456789abcdef\n",
             head + "version 04\ndigest 0123456789abcdef\n",
             head + "version 4\ndigest 0123456789abcdeF\n",
             head + "version 4\ndigest 0123456789abcde\n",
             head + "version 4\ndigest 0123456789abcdef\nextra 1\n",
             head + "version 99999999999999999999\ndigest 0123456789abcdef\n",
             "kestrony cloud sync 2\n" + text.substr(text.find('\n') + 1),
             std::string("\0", 1) + text,
         })
        EXPECT_FALSE(CloudSyncState::Parse(bad, kUrl, "7").known) << bad;
}

// Decide compares three things: the digest last agreed on, the device's digest now, and the
// server's version and digest. Digests are plain numbers here, so 100 stands for the agreed record
// and other values for changed ones.
TEST(CloudSave, DecidesFromWhatChangedSinceTheLastAgreement) {
    CloudSyncState synced;
    synced.known = true;
    synced.version = 5;
    synced.digest = 100;
    // Its `known` stays false, so there is no common ancestor to tell which side has changed.
    const CloudSyncState unknown;
    struct Case {
        const char* what;
        CloudSyncState sync;
        bool fresh;
        uint64_t device;
        int64_t serverVersion;
        uint64_t server;
        Decision expected;
    };
    // With version 5 and digest 100 agreed, device 101 against server 5/100 means only the device
    // moved: Upload. Device 100 against 6/200 means only the server did: OfferCloud. Equal digests
    // are InSync even when the version went from 5 to 6, while version 5 with digest 200 is a
    // Conflict although the device still has 100. Server version 0 means it holds no record.
    // Without a sync state, `fresh` turns the Conflict of 101 against 200 into OfferCloud.
    const Case cases[] = {
        {"nothing changed", synced, false, 100, 5, 100, Decision::InSync},
        {"only the device changed", synced, false, 101, 5, 100, Decision::Upload},
        {"only the server changed", synced, false, 100, 6, 200, Decision::OfferCloud},
        {"both changed", synced, false, 101, 6, 200, Decision::Conflict},
        {"both changed to the same record", synced, false, 300, 6, 300, Decision::InSync},
        {"same version, another record", synced, false, 100, 5, 200, Decision::Conflict},
        {"the server holds none", synced, false, 101, 0, 0, Decision::Upload},
        {"no sync state, records differ", unknown, false, 101, 3, 200, Decision::Conflict},
        {"no sync state, records equal", unknown, false, 200, 3, 200, Decision::InSync},
        {"no sync state, server holds none", unknown, false, 101, 0, 0, Decision::Upload},
        {"a new device", unknown, true, 101, 3, 200, Decision::OfferCloud},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CloudSave::Decide(c.sync, c.fresh, c.device, c.serverVersion, c.server),
                  c.expected)
            << c.what;
}

TEST(CloudSave, ReadsTheServersRecordAnswerAndRefusesOtherAnswers) {
    // Quotes, a line break, a tab, a backslash, multi-byte characters and a control character:
    // text that has to be escaped or passed through whole for the record to come back byte for
    // byte.
    const std::string record = "<a b=\"c\">\n\t\\ é 😀 \x01</a>";
    int64_t version = 0;
    std::string out;
    ASSERT_TRUE(CloudJson::ParseRecordAnswer(
        "{\"version\": 12, \"record\": " + JsonString(record) + ", \"updated_at\": 5}", version,
        out));
    EXPECT_EQ(version, 12);
    EXPECT_EQ(out, record);
    // Members may come in another order, with unknown nested ones between them and blanks around
    // the object. The raw string leaves the escapes for the parser, which must join the surrogate
    // pair into one character and read `\/` as a slash.
    ASSERT_TRUE(CloudJson::ParseRecordAnswer(
        R"( {"extra": {"a": [1, 2, {"b": null}]}, "record": "\u00e9\ud83d\ude00\/", "version": 3} )",
        version, out));
    EXPECT_EQ(out, "é😀/");

    // The version has to be a whole number from 1 up that fits 64 bits, written without quotes or
    // a leading zero. Strings are refused for unknown escapes, half a surrogate pair, a raw line
    // break or bytes that aren't UTF-8. The case with 40 balanced brackets is well-formed JSON, so
    // it is refused only because nesting is limited; the answer accepted above goes four levels
    // deep.
    for (const std::string& bad : {
             std::string(R"({"version": 1})"),
             std::string(R"({"record": "x"})"),
             std::string(R"({"version": 0, "record": "x"})"),
             std::string(R"({"version": -1, "record": "x"})"),
             std::string(R"({"version": 1.5, "record": "x"})"),
             std::string(R"({"version": "1", "record": "x"})"),
             std::string(R"({"version": 1, "record": 7})"),
             std::string(R"({"version": 1, "record": "x)"),
             std::string(R"({"version": 1, "record": "\q"})"),
             std::string(R"({"version": 1, "record": "\ud83d"})"),
             std::string(R"({"version": 1, "record": "\ude00"})"),
             std::string("{\"version\": 1, \"record\": \"a\nb\"}"),
             std::string(R"({"version": 1, "record": "x"} trailing)"),
             std::string(R"({"version": 1 "record": "x"})"),
             std::string(R"({"version": 99999999999999999999, "record": "x"})"),
             std::string(R"({"version": 012, "record": "x"})"),
             std::string("{\"version\": 1, \"record\": \"\xff\xfe\"}"),
             std::string(R"({"version": 1, "record": "x", "other": tru})"),
             std::string(R"([1, 2])"),
             std::string(200, '[') + "{\"version\": 1, \"record\": \"x\"}",
             std::string(R"({"deep": )") + std::string(40, '[') + std::string(40, ']') +
                 R"(, "version": 1, "record": "x"})",
             std::string(),
         }) {
        // Set again for each case, so the check below shows that a refused answer leaves the
        // caller's version as it was.
        version = 77;
        EXPECT_FALSE(CloudJson::ParseRecordAnswer(bad, version, out)) << bad;
        EXPECT_EQ(version, 77);
    }
}

// ReadSummary gives the level as the player sees it, so CurrentLevel 11 becomes 12. One cannon is
// opened here and three are counted; the other two come from DataGame's defaults.
TEST(CloudSave, SummarisesARecordAndRefusesADamagedOne) {
    DataGame record;
    record.CurrentLevel = 11;
    record.Coin = 4321;
    record.CannonStatuses[4].IsOpen = true;
    CloudSave::Summary summary;
    ASSERT_TRUE(CloudSave::ReadSummary(DataGameXml::ToText(record), summary));
    EXPECT_EQ(summary.level, 12);
    EXPECT_EQ(summary.coins, 4321);
    EXPECT_EQ(summary.cannons, 3);
    const std::string good = DataGameXml::ToText(record);
    // Being well-formed isn't enough: another root element or a negative coin count is refused as
    // well. The failure message prints only the first 80 characters, because the last case is over
    // 200 KiB long.
    for (const std::string& bad : {
             std::string("not xml"),
             std::string("<?xml version=\"1.0\"?><Other/>"),
             good.substr(0, good.size() / 2),  // cut short
             RecordText(3, 10).replace(RecordText(3, 10).find("<Coin>10"), 8, "<Coin>-5"),
             std::string(200 * 1024, ' ') + good,
         })
        EXPECT_FALSE(CloudSave::ReadSummary(bad, summary)) << bad.substr(0, 80);
}

// A cloud save signed in as player 7 of kestrony-server at kUrl, its files in a fresh folder.
class CloudExchange {
  public:
    // With `interactive` false, a newer or conflicting server record puts the cloud save on hold;
    // with true it can be offered in the dialog. Start is left to the test, which can write a sync
    // state first.
    explicit CloudExchange(bool interactive = false) {
        std::string pattern = ::testing::TempDir() + "cloud-XXXXXX";
        // mkdtemp writes the name it chose over the X's in `pattern` itself, so the string holds
        // the real folder afterwards.
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The token file names its server on the first line and holds the token on the second. The
        // temporary stream closes at the end of this statement, so the file is complete before
        // Start on the connection below.
        std::ofstream(folder + "/" + ServerConnection::TOKEN_FILE) << kUrl << "\n7.secret\n";
        server = std::make_unique<ServerConnection>(kUrl, folder);
        server->Start();
        cloud = std::make_unique<CloudSave>(*server, folder, interactive);
        CloudSave::SetCurrent(cloud.get());
    }
    // Takes things down in reverse: first nothing can reach the cloud save through SetCurrent,
    // then it goes before the connection it was built on, and the folder is removed once neither
    // is left to write there.
    ~CloudExchange() {
        CloudSave::SetCurrent(nullptr);
        cloud.reset();
        server.reset();
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    // Pretends that device and server last agreed on `record` at `version`. Only the digest of the
    // record is kept, so a test makes the device "changed" by passing a different record here than
    // the one in the store.
    void WriteSync(int64_t version, std::string_view record) {
        CloudSyncState state;
        state.version = version;
        state.digest = CloudSyncState::Digest(record);
        std::ofstream(SyncPath()) << state.Format(kUrl, "7");
    }
    std::string SyncPath() const { return folder + "/" + CloudSyncState::FILE_NAME; }
    // Reads the file anew instead of asking the cloud save, so tests see what would outlive the
    // process. A missing file gives empty text, which Parse reports as not known.
    CloudSyncState SyncOnDisk() const {
        std::ifstream in(SyncPath());
        std::stringstream text;
        text << in.rdbuf();
        return CloudSyncState::Parse(text.str(), kUrl, "7");
    }

    std::string folder;
    std::unique_ptr<ServerConnection> server;
    std::unique_ptr<CloudSave> cloud;
};

using CloudSaveExchange = PreferenceFixture;

TEST_F(CloudSaveExchange, UploadsTheDevicesRecordAndKeepsTheVersionTheServerGaveIt) {
    const std::string device = RecordText(4, 250);
    store.SetString(Preference::DATA, device);
    CloudExchange x;
    x.cloud->Start();
    EXPECT_TRUE(x.cloud->fetching()) << "signed in before: the server's record is asked for";
    // The 404 says the server holds no record. Nothing has been agreed on either, so the device's
    // record goes up at once, without a question to the player.
    x.cloud->Take(Fetched(404, R"({"error": "no_record"})"));
    EXPECT_EQ(x.cloud->phase(), Phase::Idle);
    EXPECT_TRUE(x.cloud->uploading());
    x.cloud->Take(Uploaded(200, R"({"version": 1})"));
    const CloudSyncState kept = x.SyncOnDisk();
    ASSERT_TRUE(kept.known);
    EXPECT_EQ(kept.version, 1);
    EXPECT_EQ(kept.digest, CloudSyncState::Digest(device));

    // A save of a changed record is sent later, based on version 1; a stale base is looked at
    // again before anything is replaced.
    x.cloud->Saved(RecordText(5, 300));
    x.cloud->Take(Uploaded(409, R"({"error": "version_conflict", "version": 2})"));
    EXPECT_EQ(x.cloud->phase(), Phase::Fetching);
    EXPECT_TRUE(x.cloud->fetching());
}

// The page keeps the sync state beside the record: a reload with progress of its own since is
// an upload, not a conflict between two records never synced.
TEST_F(CloudSaveExchange, ASyncStateKeptInTheStoreOutlivesAReload) {
    // Here the connection and the cloud save get an empty folder and KeepIn instead: token and
    // sync state live in the store, under the names they would have as files.
    const std::string first = RecordText(4, 250);
    store.SetString(Preference::DATA, first);
    store.SetString(ServerConnection::TOKEN_FILE, std::string(kUrl) + "\n7.secret\n");
    ServerConnection server(kUrl, "");
    server.KeepIn(store);
    server.Start();
    {
        // The inner scope ends the first cloud save, as closing the page would. The second one
        // below can know of version 1 only through the store.
        CloudSave cloud(server, "", false);
        cloud.KeepIn(store);
        cloud.Start();
        cloud.Take(Fetched(404, R"({"error": "no_record"})"));
        cloud.Take(Uploaded(200, R"({"version": 1})"));
    }
    const CloudSyncState kept =
        CloudSyncState::Parse(store.GetString(CloudSyncState::FILE_NAME), kUrl, "7");
    ASSERT_TRUE(kept.known);
    EXPECT_EQ(kept.version, 1);

    store.SetString(Preference::DATA, RecordText(5, 300));  // played on before the reload
    CloudSave cloud(server, "", false);
    cloud.KeepIn(store);
    cloud.Start();
    // The server still has version 1 with `first`, which matches the stored sync state, while the
    // device's digest has moved on: an upload. Had the state been lost, two differing records
    // would have meant a conflict.
    cloud.Take(RecordAnswer(1, first));
    EXPECT_EQ(cloud.phase(), Phase::Idle) << "only this device changed since they agreed";
    EXPECT_TRUE(cloud.uploading());
}

// Status 0 stands for no answer at all. Neither that nor a 503 ends the session's syncing: the
// phase stays Fetching or Idle, unlike the refusals in the next test, which lead to Holding.
TEST_F(CloudSaveExchange, AnUnreachableServerKeepsTheUploadForLater) {
    store.SetString(Preference::DATA, RecordText(4, 250));
    CloudExchange x;
    x.WriteSync(3, RecordText(2, 10));
    x.cloud->Start();
    x.cloud->Take(Fetched(0));
    EXPECT_EQ(x.cloud->phase(), Phase::Fetching) << "asked again after a while";
    x.cloud->Take(RecordAnswer(3, RecordText(2, 10)));
    ASSERT_EQ(x.cloud->phase(), Phase::Idle) << "only the device changed";
    x.cloud->Take(Uploaded(503));
    EXPECT_EQ(x.SyncOnDisk().version, 3) << "nothing agreed on until the server takes it";
    EXPECT_EQ(x.cloud->phase(), Phase::Idle);
}

// These answers can't be cured by asking again, so they end in Holding: the device's record stays,
// the sync state stays at version 3, and a later save starts no upload.
TEST_F(CloudSaveExchange, AnswersThatAreNotARecordAndRefusedUploadsLeaveTheRecordHere) {
    const std::string device = RecordText(4, 250);
    const std::string good = RecordText(9, 999);
    struct Case {
        const char* what;
        Response fetched;
        Response uploaded;  // after a 404, when its tag is set
    };
    // The first six fail on the fetch. The last three let it end in a 404, which starts an upload,
    // and then fail that. Even a 200 counts as a failure when it names no version, since there
    // would be no base for the next upload.
    const Case cases[] = {
        {"not JSON", Fetched(200, "<html>"), {}},
        {"no version", Fetched(200, "{\"record\": " + JsonString(good) + "}"), {}},
        {"a record that is not XML", RecordAnswer(4, "garbage"), {}},
        {"a record of another root", RecordAnswer(4, "<?xml version=\"1.0\"?><Other/>"), {}},
        {"a record cut short", RecordAnswer(4, good.substr(0, good.size() / 2)), {}},
        {"a refusal", Fetched(403, "{}"), {}},
        {"an upload too large", Fetched(404), Uploaded(413)},
        {"an upload found damaged", Fetched(404), Uploaded(422)},
        {"an acknowledgement without a version", Fetched(404), Uploaded(200, "{}")},
    };
    for (const Case& c : cases) {
        store.SetString(Preference::DATA, device);
        // A new exchange for each case, because Holding lasts for the rest of a session.
        CloudExchange x;
        x.WriteSync(3, RecordText(2, 10));
        x.cloud->Start();
        x.cloud->Take(c.fetched);
        if (c.uploaded.tag != 0) x.cloud->Take(c.uploaded);
        EXPECT_EQ(x.cloud->phase(), Phase::Holding) << c.what;
        EXPECT_EQ(store.GetString(Preference::DATA), device) << c.what;
        EXPECT_EQ(x.SyncOnDisk().version, 3) << c.what;
        x.cloud->Saved(RecordText(5, 300));
        EXPECT_FALSE(x.cloud->uploading()) << c.what << ": nothing more goes this session";
    }
}

TEST_F(CloudSaveExchange, WithoutAWindowANewerOrConflictingServerRecordIsNeverTaken) {
    const std::string device = RecordText(4, 250);
    for (const bool deviceChanged : {false, true}) {
        store.SetString(Preference::DATA, device);
        CloudExchange x;
        // If the agreed record is the device's own, only the server has moved on, from 3 to 4; if
        // it is another one, both have changed and `conflict()` is true. Without a dialog to ask
        // in, both end in Holding, with the two summaries still available.
        x.WriteSync(3, deviceChanged ? RecordText(2, 10) : device);
        x.cloud->Start();
        x.cloud->Take(RecordAnswer(4, RecordText(9, 999)));
        EXPECT_EQ(x.cloud->phase(), Phase::Holding);
        EXPECT_EQ(x.cloud->conflict(), deviceChanged);
        EXPECT_EQ(x.cloud->CloudSummary().level, 10);
        EXPECT_EQ(x.cloud->DeviceSummary().coins, 250);
        EXPECT_FALSE(x.cloud->uploading());
        EXPECT_EQ(store.GetString(Preference::DATA), device);
        EXPECT_EQ(x.SyncOnDisk().version, 3);
    }
}

// The game at its menu in a window, with the server's record coming in.
class CloudSaveDialog : public DialogFixture {
  protected:
    // Saves a game at level index 3 with 500 coins and keeps its stored text in `device`, which
    // later checks compare with the store. The cloud save then starts in sync with exactly that
    // text.
    void SetUp() override {
        DialogFixture::SetUp();
        data().CurrentLevel = 3;
        Preference::Instance().Wallet.Credit(500);
        ASSERT_TRUE(Preference::Instance().SaveData());
        device = store.GetString(Preference::DATA);
        StartCloud(device);
    }
    // A cloud save in sync with `synced` at version 2, once its own request to the silent
    // server has failed (the answers of a test come after it, as if from the server).
    void StartCloud(const std::string& synced) {
        // The old exchange has to go before the new one is made. With a plain assignment the new
        // one would register itself through SetCurrent first, and the old one's destructor would
        // then clear that registration.
        exchange.reset();
        exchange = std::make_unique<CloudExchange>(true);
        exchange->WriteSync(2, synced);
        cloud().Start();
        // Waits for the failed request to be taken in, at most 400 rounds of 5 ms plus a frame
        // each. The sleep gives the connection attempt time to fail, and the frame delivers the
        // result.
        for (int i = 0; i < 400 && cloud().fetching(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            RunFrames(1);
        }
        ASSERT_FALSE(cloud().fetching());
    }
    // The exchange goes first, while the game it is registered with is still up.
    void TearDown() override {
        exchange.reset();
        DialogFixture::TearDown();
    }
    CloudSave& cloud() { return *exchange->cloud; }
    DialogCloudSave* dialog() { return dialogs().DialogCloudSave(); }
    // `rfind(prefix, 0) == 0` is true only for keys that begin with the prefix, and adds 1 to the
    // count for each.
    int Backups() const {
        int n = 0;
        for (const std::string& key : store.Keys()) n += key.rfind("Kestrony~replaced-", 0) == 0;
        return n;
    }

    std::string device;
    std::unique_ptr<CloudExchange> exchange;
};

// The sync state is at version 2 with the device's own record, so an answer with version 3 and
// other contents is an offer, not a conflict. The levels shown are one above the stored ones: 3
// reads LEVEL 4 and 8 reads LEVEL 9.
TEST_F(CloudSaveDialog, TheNewerServerRecordIsOfferedAtTheMenuAndReplacesTheDevicesAfterABackup) {
    DataGame newer;
    newer.CurrentLevel = 8;
    newer.Coin = 2400;
    newer.CannonStatuses[5].IsOpen = true;
    const std::string server = DataGameXml::ToText(newer);
    // Not in the middle of a run: it waits for the menu.
    Play();
    cloud().Take(RecordAnswer(3, server));
    RunSeconds(1.f);
    EXPECT_FALSE(dialog()->IsOpen());
    play->SetGameStatus(Status::START);
    RunSeconds(0.6f);
    ASSERT_TRUE(dialog()->IsOpen());
    EXPECT_EQ(TextOf(dialog()->TextCaption), DialogCloudSave::CAPTION_NEWER);
    EXPECT_EQ(TextOf(dialog()->Device.TextLevel), "LEVEL 4");
    EXPECT_EQ(TextOf(dialog()->Device.TextCoin), "500");
    EXPECT_EQ(TextOf(dialog()->Cloud.TextLevel), "LEVEL 9");
    EXPECT_EQ(TextOf(dialog()->Cloud.TextCannons), "3 cannons");
    // Offering the record changes nothing yet; the backup is made once the player chooses the
    // cloud's.
    EXPECT_EQ(Backups(), 0);

    Click(dialog()->Cloud.Button);
    RunSeconds(1.f);
    EXPECT_EQ(data().CurrentLevel, 8);
    EXPECT_EQ(Preference::Instance().Wallet.Balance(), 2400);
    EXPECT_EQ(Stored().CurrentLevel, 8);
    ASSERT_EQ(Backups(), 1);
    for (const std::string& key : store.Keys())
        if (key.rfind("Kestrony~replaced-", 0) == 0) {
            // The backup is the text the device had before, byte for byte, so the replaced
            // progress could be restored from it.
            EXPECT_EQ(store.GetString(key), device);
        }
    EXPECT_EQ(cloud().phase(), Phase::Idle);
    EXPECT_EQ(exchange->SyncOnDisk().version, 3);
    EXPECT_EQ(exchange->SyncOnDisk().digest, CloudSyncState::Digest(server))
        << "agreed on the record the server holds";
    // The menu was built anew from the record it shows.
    PlayController* reopened = GameController::ScreenManager->PlayController.Get();
    // Asked for again from the screen manager, since `play` was obtained before the record was
    // replaced.
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GameStatus, Status::START);
}

TEST_F(CloudSaveDialog, AConflictKeepsTheDevicesRecordWhenChosenAndNothingWhenPutOff) {
    for (const bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "keep this device" : "back key");
        // The store still holds `device`, which differs from this agreed record, and the answer
        // below brings version 3 over version 2: both sides changed. The second round can begin
        // from the same store because neither choice alters the device's record.
        StartCloud(RecordText(1, 1));  // the device changed since
        cloud().Take(RecordAnswer(3, RecordText(8, 2400)));
        RunSeconds(0.6f);
        ASSERT_TRUE(dialog()->IsOpen());
        EXPECT_EQ(TextOf(dialog()->TextCaption), DialogCloudSave::CAPTION_CONFLICT);
        if (choose)
            Click(dialog()->Device.Button);
        else
            PressBack();
        // Choosing the device starts the upload right away and leaves the phase Idle. The back key
        // decides nothing, so the cloud save goes to Holding and sends nothing.
        EXPECT_EQ(cloud().uploading(), choose) << "the device's record goes over the server's";
        RunSeconds(0.5f);
        EXPECT_FALSE(dialog()->IsOpen());
        EXPECT_EQ(store.GetString(Preference::DATA), device);
        EXPECT_EQ(data().CurrentLevel, 3);
        EXPECT_EQ(Backups(), 0);
        EXPECT_EQ(cloud().phase(), choose ? Phase::Idle : Phase::Holding);
    }
}

// The backup has to succeed before the device's record is replaced. When the store refuses the
// write, the choice is dropped: record and running game stay as they were, and the sync state
// stays at version 2, as nothing new was agreed on.
TEST_F(CloudSaveDialog, AServerRecordTheDeviceCannotBackUpIsNotTaken) {
    cloud().Take(RecordAnswer(3, RecordText(8, 2400)));
    RunSeconds(0.6f);
    ASSERT_TRUE(dialog()->IsOpen());
    store.SetWriteFault("the disk is full");
    Click(dialog()->Cloud.Button);
    RunSeconds(0.5f);
    // The fault covers only the click and the frames that handle it, and is lifted before the
    // checks and the teardown.
    store.SetWriteFault("");
    EXPECT_EQ(store.GetString(Preference::DATA), device);
    EXPECT_EQ(data().CurrentLevel, 3);
    EXPECT_EQ(cloud().phase(), Phase::Holding);
    EXPECT_EQ(exchange->SyncOnDisk().version, 2);
}

}  // namespace

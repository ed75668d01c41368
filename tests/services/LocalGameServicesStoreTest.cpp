/*
 * Checks how the local client treats its one stored record when that is whole, damaged, unreadable
 * or full. Each test puts text into an in-memory store, starts the client, reports scores, and
 * then compares the stored bytes, the backups and the client's own answers. The client is a
 * process-wide singleton, so a Reset followed by Start is what makes a new session here. Faults of
 * the store are switched on and off between steps, to tell what the client holds back itself from
 * what the store refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/MemoryKeyValueStore.h"
#include "engine/util/Log.h"
#include "services/LocalGameServices.h"
#include "services/LocalServicesConfig.h"

namespace {

const std::string kKey(LocalGameServices::kStoreKey);
const std::string kBest40 = "score best 40 2026-12-01\nachievement reach_level_25 100 2026-11-30\n";

// The client over its own in-memory store, signed in, as the game has it after start-up.
class LocalGameServicesStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::KeyValueStore::SetCurrent(&store);
        client().Reset();
        // The settings are process-wide, so a copy is kept for TearDown to put back.
        settings = LocalServicesConfig::Current();
        LocalServicesConfig::Current().signInAccepted = true;
    }
    void TearDown() override {
        LocalServicesConfig::Current() = settings;
        client().Reset();
        // The store is a member of the fixture and dies with it, so the process-wide pointer must
        // let go of it first.
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    static LocalGameServices& client() { return LocalGameServices::Instance(); }
    // Stored text and faults have to be set before this call, because the record is read here and
    // not again during the session.
    void Start() {
        client().Activate();
        client().Authenticate(nullptr);
    }
    void Report(int value) { client().ReportScore("best", value, nullptr); }
    // Counts the keys beside the record's own, so it holds only while the record is in the store.
    int BackupCount() const { return static_cast<int>(store.Keys().size()) - 1; }
    std::string Backup() const {
        for (const std::string& key : store.Keys())
            if (key != kKey) return store.GetString(key);
        return {};
    }

    engine::MemoryKeyValueStore store;
    LocalServicesConfig settings;
};

TEST_F(LocalGameServicesStoreTest, ARecordThatCannotBeReadIsNeverOverwrittenThatSession) {
    store.SetString(kKey, kBest40);
    store.SetReadFault(kKey, "Input/output error");
    // The count runs on for the whole process, so the tests compare differences.
    const int warnings = engine::Log::WarningCount();
    Start();
    store.SetReadFault(kKey, "");  // readable again later: the session still keeps its hands off
    Report(2);
    client().ReportProgress("clear_level_1", 100, nullptr);
    EXPECT_EQ(store.GetString(kKey), kBest40) << "best level 40 must not become 2";
    EXPECT_EQ(BackupCount(), 0);
    // Two reports are held back but only the first one warns, so a long session does not repeat
    // the message at each clear.
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 2) << "the read, then one refused save";
    ASSERT_NE(client().Best("best"), nullptr);
    EXPECT_EQ(client().Best("best")->value, 2) << "play goes on in memory";
    EXPECT_TRUE(client().KeepsStoredText());

    // The next start reads it afresh and keeps the best.
    client().Reset();
    // The fault is gone by now, and the 2 lived in memory alone, so the stored 40 is what this
    // session starts from.
    Start();
    EXPECT_FALSE(client().KeepsStoredText());
    ASSERT_NE(client().Best("best"), nullptr);
    EXPECT_EQ(client().Best("best")->value, 40);
}

TEST_F(LocalGameServicesStoreTest, ADamagedRecordIsBackedUpBeforeTheFirstReportReplacesIt) {
    struct Case {
        const char* name;
        std::string stored;
        int best;  // what reads back of "best"; 0: nothing
    };
    // An oversized text gives nothing at all, although its first lines are good, hence the 0. The
    // other two lose only what does not read or does not fit, and keep the 40.
    const Case cases[] = {
        {"a line that does not read", kBest40 + "score best forty 2026-12-01\n", 40},
        {"over the size limit", kBest40 + std::string(LocalGameServices::kMaxStoredBytes, '\n'), 0},
        {"past the entry limit",
         [] {
             std::string text = kBest40;
             // kBest40 already has two entries. Counting from 2 up to and including kMaxEntries
             // adds kMaxEntries - 1 more, which makes one too many.
             for (size_t i = 2; i <= LocalGameServices::kMaxEntries; ++i)
                 text += "score board" + std::to_string(i) + " 1 2026-12-01\n";
             return text;
         }(),
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the backup of the case before, which BackupCount would count as well.
        store.Clear();
        client().Reset();
        store.SetString(kKey, c.stored);
        Start();
        // The copy is made during the start, before any report, so it is there whatever the
        // session does next.
        EXPECT_EQ(BackupCount(), 1);
        EXPECT_EQ(Backup(), c.stored);
        EXPECT_EQ(store.GetString(kKey), c.stored) << "reading alone writes nothing";
        const LocalGameServices::Score* best = client().Best("best");
        EXPECT_EQ(best ? best->value : 0, c.best);
        // 41 beats both the 40 and the missing score, so this report writes in each case.
        Report(41);
        EXPECT_NE(store.GetString(kKey).find("score best 41 "), std::string::npos);
        EXPECT_EQ(Backup(), c.stored);
    }
}

TEST_F(LocalGameServicesStoreTest, ADamagedRecordThatCannotBeBackedUpIsLeftAsItIs) {
    const std::string stored = kBest40 + "junk\n";
    store.SetString(kKey, stored);
    store.SetWriteFault("the disk is full");
    Start();
    // Writing works again from here on, so a record that stays unchanged shows the client holding
    // back, not the store refusing.
    store.SetWriteFault("");
    EXPECT_TRUE(client().KeepsStoredText());
    Report(41);
    EXPECT_EQ(store.GetString(kKey), stored);
    EXPECT_EQ(BackupCount(), 0);
}

TEST_F(LocalGameServicesStoreTest, AWholeRecordIsReadWithoutBackupAndKeptUpToDate) {
    store.SetString(kKey, kBest40);
    Start();
    EXPECT_FALSE(client().KeepsStoredText());
    EXPECT_TRUE(client().Unlocked("reach_level_25"));
    Report(39);
    EXPECT_EQ(store.GetString(kKey), kBest40) << "a lower score keeps the best";
    Report(41);
    EXPECT_EQ(client().Best("best")->value, 41);
    EXPECT_EQ(BackupCount(), 0);
}

TEST_F(LocalGameServicesStoreTest, AFullRecordTakesNoNewEntryAndStaysWhole) {
    std::string stored = "achievement clear_level_1 100 2026-11-30\n";
    // One achievement and kMaxEntries - 1 boards fill the record exactly. None of them is "best",
    // so the report below would need a new entry.
    for (size_t i = 1; i < LocalGameServices::kMaxEntries; ++i)
        stored += "score board" + std::to_string(i) + " 1 2026-12-01\n";
    store.SetString(kKey, stored);
    Start();
    ASSERT_FALSE(client().KeepsStoredText());
    Report(5);
    // Starts as true so that only a callback that really ran with false can pass the check. The
    // answer must come before ReportProgress returns.
    bool unlocked = true;
    client().ReportProgress("reach_level_5", 100, [&](bool ok) { unlocked = ok; });
    EXPECT_FALSE(unlocked);
    client().ReportScore("board1", 9, nullptr);  // an entry it has still takes a better score

    std::vector<LocalGameServices::Score> scores, achievements;
    std::string problem;
    EXPECT_TRUE(LocalGameServices::Read(store.GetString(kKey), scores, achievements, problem))
        << problem;
    EXPECT_EQ(scores.size() + achievements.size(), LocalGameServices::kMaxEntries);
    // The refused score is not kept in memory either, so the client and its store agree.
    EXPECT_EQ(client().Best("best"), nullptr);
    EXPECT_EQ(client().Best("board1")->value, 9);
    EXPECT_EQ(BackupCount(), 0);
}

}  // namespace

// A store that cannot be read or written never costs the player the stored record, and the
// reason reaches the game through SaveProblem().
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "PreferenceFixture.h"
#include "data/DataGameXml.h"
#include "engine/store/FileKeyValueStore.h"
#include "engine/util/Log.h"

namespace fs = std::filesystem;

namespace {

using SaveProblemTest = PreferenceFixture;

constexpr const char* kUnreadable = "the saved progress could not be read (it was kept untouched)";
constexpr const char* kNoBackup =
    "the damaged saved progress could not be backed up (it was kept untouched)";

struct FaultCase {
    const char* name;
    std::string stored;  // the record before the game starts
    // Switches the store's faults on before the load; they end after it.
    std::function<void(engine::MemoryKeyValueStore&)> during;
    DataGame played;  // what the session plays on
    const char* problem;
};

TEST_F(SaveProblemTest, AStoredRecordThatCannotBeReadOrBackedUpIsNeverReplaced) {
    DataGame rich;
    rich.Coin = 3321;
    rich.CurrentLevel = 17;
    DataGame readable;
    readable.Coin = 3321;
    const std::vector<FaultCase> cases = {
        {"read error", DataGameXml::ToText(rich),
         [](engine::MemoryKeyValueStore& s) { s.SetReadFault("Kestrony", "Input/output error"); },
         DataGame{}, kUnreadable},
        {"damaged, and the backup fails", Record("<Coin>3321</Coin><FirePower>x</FirePower>"),
         [](engine::MemoryKeyValueStore& s) { s.SetWriteFault("the disk is full"); }, readable,
         kNoBackup},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        store.Clear();
        store.SetString(Preference::DATA, c.stored);
        c.during(store);
        Preference::ResetForTests();
        const int warnings = engine::Log::WarningCount();
        Preference& preference = Preference::Instance();
        EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
        store.SetReadFault("Kestrony", "");
        store.SetWriteFault("");

        EXPECT_EQ(preference.DataGame, c.played);
        // The notice can show from the start, and the stored record survives every save.
        EXPECT_EQ(preference.SaveProblem(), c.problem);
        preference.DataGame.Coin = 11;
        EXPECT_FALSE(preference.SaveData());
        EXPECT_FALSE(preference.SaveData());
        EXPECT_EQ(preference.SaveProblem(), c.problem);
        EXPECT_EQ(store.GetString("Kestrony"), c.stored);
        EXPECT_EQ(store.Keys(), std::vector<std::string>{"Kestrony"});
        EXPECT_EQ(engine::Log::WarningCount(), warnings + 2) << "the refusal is logged once";

        // A later session that can read it plays on it again.
        Preference::ResetForTests();
        EXPECT_EQ(Preference::Instance().SaveProblem(), "");
        EXPECT_EQ(Preference::Instance().DataGame.Coin, 3321);
    }
}

TEST_F(SaveProblemTest, AFailedSaveReportsItsReasonUntilASaveSucceeds) {
    Preference& preference = Preference::Instance();
    ASSERT_EQ(preference.SaveProblem(), "");
    preference.DataGame.Coin = 40;
    store.SetWriteFault("the disk is full");
    EXPECT_FALSE(preference.SaveData());
    EXPECT_EQ(preference.SaveProblem(), "the disk is full");
    EXPECT_EQ(LoadStored(store.GetString("Kestrony")).Coin, 0) << "the old record stays";

    Preference::Instance().DataGame.Coin = 41;
    store.SetWriteFault("");
    EXPECT_TRUE(Preference::Instance().SaveData());
    EXPECT_EQ(Preference::Instance().SaveProblem(), "");
    EXPECT_EQ(LoadStored(store.GetString("Kestrony")).Coin, 41);
}

TEST_F(SaveProblemTest, FirstStartOnAStoreThatRefusesWritesReportsItAtOnce) {
    store.SetWriteFault("the browser refuses to store it");
    EXPECT_EQ(Preference::Instance().SaveProblem(), "the browser refuses to store it");
    EXPECT_EQ(Preference::Instance().DataGame, DataGame{});
}

// The same as the first test, on real files: a record the player cannot read (mode 000 in a
// writable folder) keeps its 3321 coins.
class UnreadableRecordFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kestrony-pref-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        Preference::ResetForTests();
    }
    void TearDown() override {
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
        std::error_code ignored;
        fs::permissions(_folder / "Kestrony", fs::perms::owner_all, ignored);
        fs::remove_all(_folder, ignored);
    }
    fs::path _folder;
};

TEST_F(UnreadableRecordFileTest, ModeZeroRecordSurvivesTheSession) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a mode-000 file";
    DataGame rich;
    rich.Coin = 3321;
    const std::string text = DataGameXml::ToText(rich);
    std::ofstream(_folder / "Kestrony") << text;
    ASSERT_EQ(::chmod((_folder / "Kestrony").c_str(), 0), 0);

    engine::FileKeyValueStore store(_folder.string());
    engine::KeyValueStore::SetCurrent(&store);
    Preference& preference = Preference::Instance();
    EXPECT_EQ(preference.DataGame.Coin, 0);
    EXPECT_EQ(preference.SaveProblem(), kUnreadable);
    EXPECT_FALSE(preference.SaveData());

    ASSERT_EQ(::chmod((_folder / "Kestrony").c_str(), 0600), 0);
    std::ifstream in(_folder / "Kestrony", std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), text);
    EXPECT_EQ(std::distance(fs::directory_iterator(_folder), fs::directory_iterator()), 1)
        << "no backup, no temporary";
}

}  // namespace

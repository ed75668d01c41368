#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/store/FileKeyValueStore.h"
#include "engine/util/Log.h"

namespace fs = std::filesystem;
using engine::FileKeyValueStore;

namespace {

class FileKeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kestrony-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }

    std::string Folder() const { return (_root / "data").string(); }

    static std::set<std::string> FilesIn(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path _root;
};

TEST_F(FileKeyValueStoreTest, CreatesNestedFolderAndRoundTripsValues) {
    const std::string folder = (_root / "a" / "b" / "c").string();
    FileKeyValueStore store(folder);
    EXPECT_TRUE(fs::is_directory(folder));

    EXPECT_FALSE(store.HasKey("Kestrony"));
    EXPECT_EQ(store.GetString("Kestrony"), "");

    ASSERT_TRUE(store.SetString("Kestrony", "<first/>"));
    ASSERT_TRUE(store.SetString("Kestrony", "second, longer value\nwith lines"));
    EXPECT_TRUE(store.HasKey("Kestrony"));
    EXPECT_EQ(store.GetString("Kestrony"), "second, longer value\nwith lines");

    // The file holds exactly the stored string, nothing else, and no temporary is left.
    EXPECT_EQ(ReadFile(fs::path(folder) / "Kestrony"), "second, longer value\nwith lines");
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{"Kestrony"});

    // Another store on the same folder sees the value (it is on disk, not cached).
    FileKeyValueStore reopened(folder);
    EXPECT_EQ(reopened.GetString("Kestrony"), "second, longer value\nwith lines");

    ASSERT_TRUE(store.SetString("Kestrony", ""));
    EXPECT_TRUE(store.HasKey("Kestrony"));
    EXPECT_EQ(store.GetString("Kestrony"), "");
}

TEST_F(FileKeyValueStoreTest, EveryKeyStaysInsideTheFolderInItsOwnFile) {
    const std::vector<std::string> keys = {"../x", "a/b", "/etc/passwd", ".",
                                           "..",   "",    "%",           "%2E",
                                           "a b",  "~",   "Kes.tr_o-ny", "\xC3\xA9"};
    FileKeyValueStore store(Folder());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string name = FileKeyValueStore::FileNameForKey(keys[i]);
        EXPECT_FALSE(name.empty()) << keys[i];
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
        EXPECT_EQ(name.find('/'), std::string::npos) << keys[i];
        ASSERT_TRUE(store.SetString(keys[i], "value " + std::to_string(i))) << keys[i];
    }
    EXPECT_EQ(FileKeyValueStore::FileNameForKey("Kes.tr_o-ny"), "Kes.tr_o-ny");
    EXPECT_EQ(FileKeyValueStore::FileNameForKey("a/b"), "a%2Fb");

    // One file per key, all in the folder, nothing written beside it.
    EXPECT_EQ(FilesIn(Folder()).size(), keys.size());
    EXPECT_EQ(FilesIn(_root), std::set<std::string>{"data"});
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store.GetString(keys[i]), "value " + std::to_string(i)) << keys[i];
    }
}

TEST_F(FileKeyValueStoreTest, UnwritableFolderLogsAndReturnsFalse) {
    // A folder below a regular file can never be made, whoever runs the test.
    const fs::path blocker = _root / "file";
    std::ofstream(blocker) << "x";
    const int warningsBefore = engine::Log::WarningCount();
    FileKeyValueStore store((blocker / "data").string());

    const int warningsAfterOpen = engine::Log::WarningCount();
    EXPECT_GT(warningsAfterOpen, warningsBefore);
    EXPECT_FALSE(store.SetString("Kestrony", "value"));
    EXPECT_GT(engine::Log::WarningCount(), warningsAfterOpen);
    EXPECT_FALSE(store.HasKey("Kestrony"));
    EXPECT_EQ(store.KeepBackup("Kestrony", "damaged"), "");
}

TEST_F(FileKeyValueStoreTest, FolderRemovedWhileRunningIsMadeAgain) {
    FileKeyValueStore store(Folder());
    fs::remove_all(Folder());
    EXPECT_TRUE(store.SetString("Kestrony", "value"));
    EXPECT_EQ(store.GetString("Kestrony"), "value");
}

TEST_F(FileKeyValueStoreTest, BackupCopiesTheFileWithoutShadowingAnyKey) {
    FileKeyValueStore store(Folder());
    EXPECT_EQ(store.KeepBackup("Kestrony", "damaged-1"), "");  // nothing to keep

    ASSERT_TRUE(store.SetString("Kestrony", "old text"));
    const std::string first = store.KeepBackup("Kestrony", "damaged-1");
    const std::string second = store.KeepBackup("Kestrony", "damaged-1");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(Folder()));
    EXPECT_EQ(fs::path(first).filename(), "Kestrony~damaged-1");
    EXPECT_EQ(ReadFile(first), "old text");
    EXPECT_EQ(ReadFile(second), "old text");

    // A key spelled like the backup name maps to a different file.
    ASSERT_TRUE(store.SetString("Kestrony~damaged-1", "a key"));
    EXPECT_EQ(ReadFile(first), "old text");
    // A suffix cannot lead out of the folder either.
    const std::string sneaky = store.KeepBackup("Kestrony", "../../escaped");
    EXPECT_EQ(fs::path(sneaky).parent_path(), fs::path(Folder()));
    EXPECT_EQ(store.GetString("Kestrony"), "old text");
}

TEST_F(FileKeyValueStoreTest, TemporariesLeftByACrashAreRemovedOnOpen) {
    fs::create_directories(Folder());
    std::ofstream(fs::path(Folder()) / "Kestrony%tmp-123") << "half written";
    std::ofstream(fs::path(Folder()) / "Kestrony") << "kept";
    FileKeyValueStore store(Folder());
    EXPECT_EQ(FilesIn(Folder()), std::set<std::string>{"Kestrony"});
    EXPECT_EQ(store.GetString("Kestrony"), "kept");
}

class ScopedEnv {
  public:
    explicit ScopedEnv(const char* name) : _name(name) {
        if (const char* value = std::getenv(name)) _old = value, _had = true;
    }
    ~ScopedEnv() { _had ? ::setenv(_name, _old.c_str(), 1) : ::unsetenv(_name); }
    void Set(const char* value) { value ? ::setenv(_name, value, 1) : ::unsetenv(_name); }

  private:
    const char* _name;
    std::string _old;
    bool _had = false;
};

TEST(FileKeyValueStoreDefaultFolder, PrefersOverrideThenXdgThenHome) {
    ScopedEnv dataDir("KESTRONY_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    dataDir.Set("/d/kestrony-here");
    xdg.Set("/x");
    home.Set("/h");
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), "/d/kestrony-here");
    dataDir.Set(nullptr);
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), "/x/kestrony");
    xdg.Set("");  // an empty variable counts as unset
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), "/h/.local/share/kestrony");
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/store/FileKeyValueStore.h"
#include "engine/util/Log.h"
#include "engine/util/ProductName.h"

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

pid_t DeadProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(FileKeyValueStoreTest, OpenRemovesOnlyTemporariesNoWriterIsStillUsing) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no other processes, and no file times to set, under node";
#endif
    struct Case {
        std::string name;
        int ageSeconds;
        bool removed;
    };
    const std::string live = std::to_string(static_cast<long>(::getppid()));
    const std::string dead = std::to_string(static_cast<long>(DeadProcessId()));
    const std::vector<Case> cases = {
        {"Kestrony%tmp-" + dead, 0, true},    // its writer crashed
        {"Kestrony%tmp-" + live, 0, false},   // another instance is saving right now
        {"Kestrony%tmp-" + live, 120, true},  // no save takes minutes: left over
        {"Kestrony%tmp-" + dead + "-0123456789abcdef", 0, true},
        {"Kestrony%tmp-" + live + "-0123456789abcdef", 0, false},
        {"Kestrony%tmp-x", 0, false},  // no owner to ask, too young to judge
        {"Kestrony%tmp-x", 120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " aged " + std::to_string(c.ageSeconds));
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        const fs::path temp = fs::path(Folder()) / c.name;
        std::ofstream(temp) << "half written";
        std::ofstream(fs::path(Folder()) / "Kestrony") << "kept";
        if (c.ageSeconds > 0) {
            fs::last_write_time(temp,
                                fs::last_write_time(temp) - std::chrono::seconds(c.ageSeconds));
        }
        FileKeyValueStore store(Folder());
        EXPECT_EQ(fs::exists(temp), !c.removed);
        EXPECT_EQ(store.GetString("Kestrony"), "kept");
    }
}

TEST_F(FileKeyValueStoreTest, ReadsTellAbsentUnreadableAndTooLargeApart) {
    using Status = engine::KeyValueStore::ReadStatus;
    FileKeyValueStore store(Folder());
    const fs::path folder = Folder();
    std::ofstream(folder / "small") << "0123456789";
    std::ofstream(folder / "big") << "01234567890";
    fs::create_directory(folder / "folder");
#ifndef __EMSCRIPTEN__  // node's file system has no pipes
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
#endif
    // 100 MB without writing them: the size is known before a byte is read.
    std::ofstream(folder / "huge").close();
    fs::resize_file(folder / "huge", 100u << 20);

    struct Case {
        const char* key;
        Status status;
        std::uint64_t size;
    };
    const Case cases[] = {
        {"absent", Status::Absent, 0}, {"small", Status::Value, 0},
        {"big", Status::TooLarge, 11}, {"huge", Status::TooLarge, 100u << 20},
        {"folder", Status::Failed, 0}, {"pipe", Status::Failed, 0},  // must not block
    };
    for (const Case& c : cases) {
#ifdef __EMSCRIPTEN__
        if (std::string_view(c.key) == "pipe") continue;
#endif
        SCOPED_TRACE(c.key);
        std::string out = "stale";
        const auto result = store.ReadString(c.key, out, 10);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.size, c.size);
        EXPECT_EQ(out, c.status == Status::Value ? "0123456789" : "");
        EXPECT_EQ(result.reason.empty(), c.status != Status::Failed);
    }
}

TEST_F(FileKeyValueStoreTest, UnreadableFileIsAFailedReadWithTheReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a mode-000 file";
    FileKeyValueStore store(Folder());
    ASSERT_TRUE(store.SetString("Kestrony", "3321 coins"));
    fs::permissions(store.PathForKey("Kestrony"), fs::perms::none);
    std::string out;
    const auto result = store.ReadString("Kestrony", out);
    EXPECT_EQ(result.status, engine::KeyValueStore::ReadStatus::Failed);
    EXPECT_EQ(result.reason, std::strerror(EACCES));
    EXPECT_TRUE(store.HasKey("Kestrony"));
    EXPECT_EQ(store.KeepBackup("Kestrony", "damaged"), "");
    fs::permissions(store.PathForKey("Kestrony"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(store.GetString("Kestrony"), "3321 coins");
}

TEST_F(FileKeyValueStoreTest, ReadOnlyFolderFailsWritesWithAReasonForThePlayer) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    FileKeyValueStore store(Folder());
    ASSERT_TRUE(store.SetString("Kestrony", "old"));
    fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto result = store.WriteString("Kestrony", "new");
    fs::permissions(Folder(), fs::perms::owner_all);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "the save folder is not writable");
    EXPECT_EQ(store.GetString("Kestrony"), "old");
}

TEST_F(FileKeyValueStoreTest, SymlinkedRecordIsWrittenThroughToItsTarget) {
    FileKeyValueStore store(Folder());
    const fs::path elsewhere = _root / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "real") << "old";
    fs::create_symlink("../elsewhere/real", store.PathForKey("Kestrony"));
    fs::create_symlink(elsewhere / "not-yet", store.PathForKey("Dangling"));

    EXPECT_EQ(store.GetString("Kestrony"), "old");
    ASSERT_TRUE(store.SetString("Kestrony", "new"));
    ASSERT_TRUE(store.SetString("Dangling", "made"));
    EXPECT_TRUE(fs::is_symlink(store.PathForKey("Kestrony")));
    EXPECT_TRUE(fs::is_symlink(store.PathForKey("Dangling")));
    EXPECT_EQ(ReadFile(elsewhere / "real"), "new");
    EXPECT_EQ(ReadFile(elsewhere / "not-yet"), "made");
    EXPECT_EQ(FilesIn(elsewhere), (std::set<std::string>{"real", "not-yet"}))
        << "no temporary left";
    // A backup is a plain copy in the store's folder.
    const std::string backup = store.KeepBackup("Kestrony", "damaged");
    EXPECT_FALSE(fs::is_symlink(backup));
    EXPECT_EQ(ReadFile(backup), "new");
}

// Others may write the folder (a shared or world-writable one): a link planted under the name
// a temporary used to have, or any guessable one, is never written through, also for backups.
TEST_F(FileKeyValueStoreTest, APlantedLinkIsNeverWrittenThrough) {
    FileKeyValueStore store(Folder());
    const fs::path victim = _root / "victim";
    std::ofstream(victim) << "untouched";
    const std::string pid = std::to_string(static_cast<long>(::getpid()));
    const std::string record = store.PathForKey("Kestrony");
    for (const std::string& planted :
         {record + "%tmp-" + pid, record + "%tmp-" + pid + "-0000000000000000"})
        fs::create_symlink(victim, planted);
    ASSERT_TRUE(store.SetString("Kestrony", "saved"));
    EXPECT_FALSE(store.KeepBackup("Kestrony", "copy").empty());
    ASSERT_TRUE(store.SetString("Kestrony", "saved again"));
    EXPECT_EQ(ReadFile(victim), "untouched");
    EXPECT_EQ(store.GetString("Kestrony"), "saved again");
    EXPECT_FALSE(fs::is_symlink(record));
}

TEST(FileKeyValueStoreNames, AKeysFileBackupsAndTemporariesAreItsOwn) {
    struct Case {
        const char* name;
        bool own;
    };
    const Case cases[] = {
        {"Kestrony", true},
        {"Kestrony~damaged-20270103-101500", true},
        {"Kestrony%tmp-41-00ff00ff00ff00ff", true},
        {"Kestrony%tmp-41", true},
        {"Kestrony.png", false},
        {"Kestrony~", false},
        {"kestrony", false},
        {"Other", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileKeyValueStore::IsFileOfKey(c.name, "Kestrony"), c.own) << c.name;
}

TEST_F(FileKeyValueStoreTest, BackupsKeepTheRecordsModeAndOnlyTheNewestThree) {
    FileKeyValueStore store(Folder());
    ASSERT_TRUE(store.SetString("Kestrony", "private"));
    ASSERT_TRUE(store.SetString("Other", "other"));
    ASSERT_EQ(::chmod(store.PathForKey("Kestrony").c_str(), 0600), 0);
    ASSERT_TRUE(store.SetString("Kestrony", "still private"));
    auto mode = [](const std::string& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    };
    EXPECT_EQ(mode(store.PathForKey("Kestrony")), 0600u) << "a save keeps the mode";

    ASSERT_TRUE(store.SetString("Other", "x"));
    ASSERT_FALSE(store.KeepBackup("Other", "damaged-20250101-000000").empty());
    std::vector<std::string> made;
    for (int i = 0; i < 12; ++i)
        made.push_back(store.KeepBackup("Kestrony", "damaged-20250101-000000"));
    for (const std::string& path : made) ASSERT_FALSE(path.empty());
    EXPECT_EQ(FilesIn(Folder()),
              (std::set<std::string>{"Kestrony", "Other", "Other~damaged-20250101-000000",
                                     "Kestrony~damaged-20250101-000000-10",
                                     "Kestrony~damaged-20250101-000000-11",
                                     "Kestrony~damaged-20250101-000000-12"}));
    for (std::size_t i = made.size() - 3; i < made.size(); ++i) {
        EXPECT_EQ(mode(made[i]), 0600u) << made[i];
        EXPECT_EQ(ReadFile(made[i]), "still private");
    }
}

TEST_F(FileKeyValueStoreTest, ASecondInstanceOnTheFolderIsToldPlainlyAndNeverWritesIt) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "file locks are not kept under node";
#endif
    auto first = std::make_unique<FileKeyValueStore>(Folder());
    EXPECT_FALSE(first->SharedWithAnotherInstance());
    ASSERT_TRUE(first->SetString("Kestrony", "level 70"));
    // A temporary of a writer long gone: only the holder of the folder clears it.
    const std::string crashed = Folder() + "/Kestrony%tmp-999999999";
    { std::ofstream(crashed) << "half"; }
    const int warnings = engine::Log::WarningCount();
    {
        FileKeyValueStore second(Folder());
        EXPECT_TRUE(second.SharedWithAnotherInstance());
        EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
        EXPECT_EQ(second.GetString("Kestrony"), "level 70") << "it may still read";
        const auto written = second.WriteString("Kestrony", "level 9");
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.reason, FileKeyValueStore::kHeldElsewhere);
        EXPECT_FALSE(second.SetString("Other", "new key"));
        EXPECT_TRUE(second.KeepBackup("Kestrony", "damaged").empty());
        EXPECT_EQ(FilesIn(Folder()), (std::set<std::string>{"Kestrony", "Kestrony%tmp-999999999"}));
    }
    EXPECT_EQ(ReadFile(Folder() + "/Kestrony"), "level 70");
    EXPECT_TRUE(first->SetString("Kestrony", "level 71")) << "the holder goes on saving";
    first.reset();
    FileKeyValueStore later(Folder());
    EXPECT_FALSE(later.SharedWithAnotherInstance()) << "the lock goes with its store";
    EXPECT_EQ(FilesIn(Folder()), std::set<std::string>{"Kestrony"});
    EXPECT_TRUE(later.SetString("Kestrony", "level 72"));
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
    engine::ProductName::Set("Kestrony");
    ScopedEnv dataDir("KESTRONY_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    dataDir.Set("/d/kestrony-here");
    xdg.Set("/x");
    home.Set("/h");
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), "/d/kestrony-here");
    dataDir.Set(nullptr);
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), "/x/kestrony");
    xdg.Set("");  // an empty variable counts as unset
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), "/h/.local/share/kestrony");
    // A relative folder would follow the current folder about: it names no place at all.
    xdg.Set("x");
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), "/h/.local/share/kestrony");
    home.Set("h");
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), "");
    home.Set(nullptr);
    EXPECT_EQ(FileKeyValueStore::UserFolder(), "");
    dataDir.Set("/d");
    EXPECT_EQ(FileKeyValueStore::DefaultFolder(), "/d");
}

}  // namespace

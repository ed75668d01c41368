#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/util/LocalDateTime.h"
#include "engine/util/ProductName.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

CommandLine Parsed(const Args& args) { return CommandLine::Parse(args); }

// Every bad value is refused with a message that names its flag; nothing falls back to a
// default in silence.
struct BadFlag {
    Args args;
    std::string flag;  // named in the message
};

TEST(CommandLine, RefusesEveryBadValueNamingItsFlag) {
    const std::vector<BadFlag> cases = {
        {{"--seconds", "nan"}, "--seconds"},
        {{"--autoplay", "--mode", "hard"}, "--mode"},
        {{"--autoplay", "--mode", ""}, "--mode"},
        {{"--autoplay", "--mode"}, "--mode"},
        {{"--mode", "survival"}, "--mode"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "-5"}, "--seconds"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", ""}, "--seconds"},
        {{"--seconds", "1e999"}, "--seconds"},
        {{"--seconds", "0x10"}, "--seconds"},
        {{"--seconds", " 5"}, "--seconds"},
        {{"--seconds", "5s"}, "--seconds"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "1e20"}, "--frames"},
        {{"--frames", "2.5"}, "--frames"},
        {{"--frames", "2147483648"}, "--frames"},
        {{"--frames", "+3"}, "--frames"},
        {{"--seed", ""}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "12 "}, "--seed"},
        {{"--width", "1e10"}, "--width"},
        {{"--width", "0"}, "--width"},
        {{"--width", "16385"}, "--width"},
        {{"--height", "-800"}, "--height"},
        {{"--height", "800.0"}, "--height"},
        {{"--at", "inf"}, "--at"},
        {{"--at", "nan"}, "--at"},
        {{"--at", "-1"}, "--at"},
        {{"--at", "1e8"}, "--at"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--screenshot", "--at", "3"}, "--screenshot"},
        {{"--font", ""}, "--font"},
        {{"--headless", "--seed"}, "--seed"},  // the value is missing
        {{"--frames", "--headless"}, "--frames"},
        {{"--now", "2027-02-29 10:00:00"}, "--now"},
        {{"--now", "2027-01-01 24:00:00"}, "--now"},
        {{"--now", "2027-1-01 10:00:00"}, "--now"},
        {{"--now", "0000-01-01 00:00:00"}, "--now"},
        {{"--now", "2027-01-01T10:00:00"}, "--now"},
        {{"--now", "2027-01-01 10:00:00 "}, "--now"},
        {{"--now"}, "--now"},
        {{"--server", ""}, "--server"},
        {{"--server", "127.0.0.1:8080"}, "--server"},
        {{"--server", "ftp://host"}, "--server"},
        {{"--server", "file:///etc/passwd"}, "--server"},
        {{"--server", "http://"}, "--server"},
        {{"--server", "http:///path"}, "--server"},
        {{"--server", "http://host/a b"}, "--server"},
        {{"--server", "http://host\r\nX-Evil: 1"}, "--server"},
        {{"--server", "http://h\xc3\xa9st"}, "--server"},
        {{"--server", "http://" + std::string(2048, 'a')}, "--server"},
        {{"--server"}, "--server"},
        {{"--replay", "r.replay", "--server", "http://host"}, "--server"},
        {{"--bogus"}, "--bogus"},
        {{"play"}, "play"},
    };
    for (const BadFlag& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "] ";
        const CommandLine line = Parsed(c.args);
        EXPECT_EQ(line.Result, CommandLine::Outcome::Error) << shown;
        EXPECT_NE(line.Error.find(c.flag), std::string::npos) << shown << "→ " << line.Error;
    }
}

TEST(CommandLine, ServerTakesHttpAndHttpsAddresses) {
    for (const char* url : {"http://127.0.0.1:8080", "https://games.example/", "http://h"}) {
        const CommandLine line = Parsed({"--headless", "--server", url});
        ASSERT_EQ(line.Result, CommandLine::Outcome::Run) << url << ": " << line.Error;
        EXPECT_EQ(line.ServerUrl, url);
    }
}

TEST(CommandLine, AcceptsEveryValueAtTheEdgesOfItsRange) {
    const CommandLine line = Parsed({"--headless", "--seconds", "0.5", "--frames", "2147483647",
                                     "--seed", "18446744073709551615", "--width", "16384",
                                     "--height", "1", "--at", "0", "--autoplay", "--fixed-step"});
    ASSERT_EQ(line.Result, CommandLine::Outcome::Run) << line.Error;
    EXPECT_TRUE(line.Options.headless);
    EXPECT_DOUBLE_EQ(line.Options.seconds, 0.5);
    EXPECT_EQ(line.Options.frames, 2147483647);
    EXPECT_TRUE(line.Options.seeded);
    EXPECT_EQ(line.Options.seed, 18446744073709551615ull);
    EXPECT_EQ(line.Options.windowSize.width, 16384);
    EXPECT_EQ(line.Options.windowSize.height, 1);
    EXPECT_EQ(line.Options.offscreenSize.width, 16384) << "a given size is the screenshot's too";
    EXPECT_EQ(line.Options.offscreenSize.height, 1);
    EXPECT_DOUBLE_EQ(line.Options.screenshotAt, 0.0);
    EXPECT_TRUE(line.Autoplay);
    EXPECT_FALSE(line.Options.headlessDrawing) << "nobody looks at the bot's frames";
    EXPECT_TRUE(line.Options.fixedTimestep);

    const CommandLine numbers =
        Parsed({"--seconds", "1e3", "--at", "2.5E1", "--seed", "0", "--seed", "007"});
    ASSERT_EQ(numbers.Result, CommandLine::Outcome::Run) << numbers.Error;
    EXPECT_DOUBLE_EQ(numbers.Options.seconds, 1000.0);
    EXPECT_DOUBLE_EQ(numbers.Options.screenshotAt, 25.0);
    EXPECT_EQ(numbers.Options.seed, 7u) << "the last of a repeated flag counts";

    const CommandLine now = Parsed({"--now", "2028-02-29 23:59:59"});
    ASSERT_EQ(now.Result, CommandLine::Outcome::Run) << now.Error;
    EXPECT_TRUE(now.NowGiven);
    EXPECT_EQ(now.NowTicks, (engine::LocalDateTime{2028, 2, 29, 23, 59, 59}.ToTicks()));
}

TEST(CommandLine, NoFlagsRunTheWindowUnseededAndHelpWinsOverLaterFlags) {
    const CommandLine plain = Parsed({});
    EXPECT_EQ(plain.Result, CommandLine::Outcome::Run);
    EXPECT_FALSE(plain.Options.headless);
    EXPECT_FALSE(plain.Options.seeded);
    EXPECT_FALSE(plain.DataDirGiven);
    EXPECT_EQ(Parsed({"--help", "--frames", "-1"}).Result, CommandLine::Outcome::Help);
    EXPECT_EQ(Parsed({"-h"}).Result, CommandLine::Outcome::Help);
    EXPECT_EQ(Parsed({"--frames", "-1", "--help"}).Result, CommandLine::Outcome::Error);

    const char* argv[] = {"kestrony", "--headless", "--seed", "42"};
    const CommandLine fromMain = CommandLine::Parse(4, argv);
    EXPECT_TRUE(fromMain.Options.headless);
    EXPECT_EQ(fromMain.Options.seed, 42u);
}

// A scratch folder per test, with a file in it to misuse as a folder.
class CommandLinePaths : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kestrony-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        file = root + "/a-file";
        std::ofstream(file) << "x";
    }
    void TearDown() override {
        ::chmod(root.c_str(), 0755);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    static bool IsRoot() { return ::geteuid() == 0; }

    // The verdict of the filesystem checks after a clean parse.
    static CommandLine Checked(const Args& args) {
        CommandLine line = Parsed(args);
        EXPECT_EQ(line.Result, CommandLine::Outcome::Run) << line.Error;
        line.CheckPaths();
        return line;
    }

    std::string root, file;
};

TEST_F(CommandLinePaths, ScreenshotIntoAFolderThatCannotTakeItFailsBeforeTheRun) {
    struct Case {
        std::string path;
        std::string because;  // part of the message
    };
    const std::vector<Case> cases = {
        {root + "/missing/shot.png", "does not exist"},
        {file + "/shot.png", "not a folder"},
        {root, "is a folder"},
        {root + "/", "folder"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Checked({"--screenshot", c.path});
        EXPECT_EQ(line.Result, CommandLine::Outcome::Error) << c.path;
        EXPECT_NE(line.Error.find("--screenshot"), std::string::npos) << line.Error;
        EXPECT_NE(line.Error.find(c.because), std::string::npos) << line.Error;
    }
    EXPECT_FALSE(fs::exists(root + "/missing")) << "the check makes nothing";
    EXPECT_EQ(Checked({"--screenshot", root + "/shot.png"}).Result, CommandLine::Outcome::Run);
    EXPECT_EQ(Checked({"--screenshot", file}).Result, CommandLine::Outcome::Run)
        << "an existing file is replaced";
}

TEST_F(CommandLinePaths, DataDirMustBeAFolderThatCanBeMadeAndWritten) {
    const std::string fresh = root + "/deep/er/data";
    const CommandLine made = Checked({"--headless", "--data-dir", fresh});
    EXPECT_EQ(made.Result, CommandLine::Outcome::Run) << made.Error;
    EXPECT_TRUE(fs::is_directory(fresh)) << "a missing folder is made, with its parents";

    struct Case {
        std::string dir;
        std::string because;
    };
    const std::vector<Case> cases = {
        {file, "is a file, not a folder"},
        {file + "/data", "cannot be created"},
        {file + "/data/deeper", "cannot be created"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Checked({"--headless", "--data-dir", c.dir});
        EXPECT_EQ(line.Result, CommandLine::Outcome::Error) << c.dir;
        EXPECT_NE(line.Error.find("--data-dir"), std::string::npos) << line.Error;
        EXPECT_NE(line.Error.find(c.because), std::string::npos) << line.Error;
    }
}

TEST_F(CommandLinePaths, FoldersThatMayNotBeWrittenAreRefused) {
    if (IsRoot()) GTEST_SKIP() << "root writes into any folder";
    ::chmod(root.c_str(), 0555);
    const CommandLine shot = Checked({"--screenshot", root + "/shot.png"});
    EXPECT_EQ(shot.Result, CommandLine::Outcome::Error);
    EXPECT_NE(shot.Error.find("cannot be written"), std::string::npos) << shot.Error;
    const CommandLine locked = Checked({"--data-dir", root + "/new"});
    EXPECT_EQ(locked.Result, CommandLine::Outcome::Error);
    EXPECT_NE(locked.Error.find("cannot be created"), std::string::npos) << locked.Error;
    const CommandLine readOnly = Checked({"--data-dir", root});
    EXPECT_EQ(readOnly.Result, CommandLine::Outcome::Error);
    EXPECT_NE(readOnly.Error.find("cannot be written"), std::string::npos) << readOnly.Error;
}

// Where the record lives: a bot or a screenshot never plays on the player's own save unless
// --data-dir says so; a window warns about a KESTRONY_DATA_DIR it cannot use.
TEST_F(CommandLinePaths, RecordPlaceFollowsTheRunAndTheVariable) {
    using Place = CommandLine::RecordPlace;
    const std::string usable = root + "/env-data", belowFile = file + "/below";
    struct Case {
        Args args;
        const char* env;
        Place place;
        std::string folder;
        bool warned;
    };
    const std::vector<Case> cases = {
        {{"--headless"}, nullptr, Place::Memory, "", false},
        {{"--headless"}, usable.c_str(), Place::Memory, "", false},
        {{"--headless"}, "", Place::Memory, "", false},
        {{"--screenshot", "x.png"}, usable.c_str(), Place::Memory, "", false},
        {{"--headless", "--data-dir", root}, usable.c_str(), Place::Folder, root, false},
        {{"--data-dir", root}, file.c_str(), Place::Folder, root, false},
        {{}, nullptr, Place::Platform, "", false},
        {{}, usable.c_str(), Place::Folder, usable, false},
        {{}, "", Place::Platform, "", true},
        {{}, file.c_str(), Place::Platform, "", true},
        {{}, belowFile.c_str(), Place::Platform, "", true},
    };
    for (const Case& c : cases) {
        CommandLine line = Parsed(c.args);
        ASSERT_EQ(line.Result, CommandLine::Outcome::Run) << line.Error;
        line.PlaceRecord(c.env);
        const std::string shown = (c.args.empty() ? "window" : c.args[0]) + " with " +
                                  (c.env ? "'" + std::string(c.env) + "'" : "no variable");
        EXPECT_EQ(line.Record, c.place) << shown;
        EXPECT_EQ(line.RecordFolder, c.folder) << shown;
        EXPECT_EQ(!line.Warning.empty(), c.warned) << shown << ": " << line.Warning;
        EXPECT_EQ(line.IgnoreDataDirVariable, c.warned) << shown;
        if (c.warned) {
            EXPECT_NE(line.Warning.find("KESTRONY_DATA_DIR"), std::string::npos) << line.Warning;
        }
    }
    EXPECT_TRUE(fs::is_directory(usable));
}

// No output flag may write over the saved game: not by its name, not through another spelling
// of its folder, a link or a hard link, and not in the folder a window would use either.
TEST_F(CommandLinePaths, OutputsThatReachTheSavedGameAreRefused) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no links under node";
#endif
    engine::ProductName::Set("Kestrony");
    ScopedEnv home("HOME"), xdg("XDG_DATA_HOME"), dataDir("KESTRONY_DATA_DIR");
    home.Set((root + "/home").c_str());
    xdg.Set(nullptr);
    dataDir.Set(nullptr);
    const std::string data = root + "/data", player = root + "/home/.local/share/kestrony";
    fs::create_directories(data);
    fs::create_directories(player);
    for (const char* name : {"Kestrony", "GameServices", "services.cfg"})
        std::ofstream(data + "/" + name) << "kept";
    std::ofstream(player + "/Kestrony") << "the player's own";
    fs::create_symlink(data + "/Kestrony", root + "/link");
    fs::create_symlink(data + "/Kestrony~later", root + "/dangling");
    fs::create_symlink(data, root + "/folder-link");
    fs::create_hard_link(data + "/GameServices", root + "/hard");
    const std::string fifo = root + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string output;
        std::string because;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {data + "/Kestrony", "saved game"},
        {data + "/services.cfg", "saved game"},
        {data + "/server-token", "saved game"},
        {data + "/server-queue", "saved game"},
        {root + "/data/../data/./GameServices", "saved game"},
        {data + "/Kestrony~damaged-20270103", "saved game"},
        {data + "/Kestrony%tmp-12", "saved game"},
        {root + "/link", "saved game"},
        {root + "/dangling", "saved game"},
        {root + "/folder-link/Kestrony", "saved game"},
        {root + "/hard", "saved game"},
        {player + "/Kestrony", "saved game"},
        {fifo, "not a regular file"},
        {"/dev/null", "not a regular file"},
        {data + "/events.jsonl", ""},
        {data + "/Kestrony.png", ""},
        {root + "/Kestrony", ""},
    };
    for (const char* flag : {"--analytics-log", "--screenshot"}) {
        for (const Case& c : cases) {
            const CommandLine line = Checked({"--headless", "--data-dir", data, flag, c.output});
            if (c.because.empty()) {
                EXPECT_EQ(line.Result, CommandLine::Outcome::Run) << c.output << ": " << line.Error;
                continue;
            }
            EXPECT_EQ(line.Result, CommandLine::Outcome::Error) << flag << " " << c.output;
            EXPECT_EQ(line.Error.rfind(flag, 0), 0u) << line.Error;
            EXPECT_NE(line.Error.find(c.because), std::string::npos) << line.Error;
        }
    }
    for (const char* name : {"Kestrony", "GameServices", "services.cfg"}) {
        std::ifstream in(data + "/" + name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept") << name;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A window without a home would keep the record in whatever folder it was started from.
TEST_F(CommandLinePaths, AWindowWithNoFolderForTheRecordIsRefused) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the page keeps the record in the browser";
#endif
    ScopedEnv home("HOME"), xdg("XDG_DATA_HOME");
    home.Set(nullptr);
    xdg.Set("relative/share");
    CommandLine window = Parsed({});
    window.PlaceRecord(nullptr);
    EXPECT_EQ(window.Result, CommandLine::Outcome::Error);
    EXPECT_NE(window.Error.find("HOME"), std::string::npos) << window.Error;
    CommandLine unusable = Parsed({});
    unusable.PlaceRecord("");
    EXPECT_EQ(unusable.Result, CommandLine::Outcome::Error);
    EXPECT_NE(unusable.Error.find("KESTRONY_DATA_DIR"), std::string::npos) << unusable.Error;
    // A folder named by the variable or the flag, or a run that keeps the record in memory,
    // needs no home.
    CommandLine named = Parsed({});
    named.PlaceRecord(root.c_str());
    EXPECT_EQ(named.Result, CommandLine::Outcome::Run) << named.Error;
    CommandLine bot = Parsed({"--headless"});
    bot.PlaceRecord(nullptr);
    EXPECT_EQ(bot.Result, CommandLine::Outcome::Run) << bot.Error;
}

}  // namespace

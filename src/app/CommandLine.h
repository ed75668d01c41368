#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Application.h"

// The program's flags, read strictly: every number within its range, no empty text, and the
// paths the run will write to checked before anything runs. A bad flag is an Error whose
// message names it; the program then exits with EXIT_USAGE.
class CommandLine {
  public:
    // The program's exit codes (listed by --help).
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;          // the run failed (e.g. the screenshot)
    static constexpr int EXIT_USAGE = 2;           // a bad flag, value or path
    static constexpr int EXIT_NO_WINDOW = 3;       // no display, or SDL cannot open a window
    static constexpr int EXIT_REPLAY_DIFFERS = 4;  // a replay's world went another way
    // Runs stopped by SIGINT, SIGTERM or SIGHUP (after saving) exit with 128 + the signal's number.

    // Window sizes and screenshot sizes, in points or pixels.
    static constexpr int MAX_SIZE = 16384;
    // The latest screenshot time, in seconds.
    static constexpr double MAX_SCREENSHOT_AT = 1e7;

    enum class Outcome { Run, Help, Error };
    // Where the player record lives in this run.
    enum class RecordPlace {
        Memory,    // a fresh record that is never written anywhere
        Folder,    // RecordFolder
        Platform,  // the platform's store (localStorage in a page, else the default folder)
    };

    // `args` are the arguments after the program's name.
    static CommandLine Parse(const std::vector<std::string>& args);
    static CommandLine Parse(int argc, const char* const* argv);
    static const char* HelpText();

    // After a successful parse: makes the --data-dir folder and checks that it and the
    // screenshot's folder may be written to, and that no output file is, or links to, a file
    // of a data folder (the record, its backups, the services' settings). False, with Error
    // and Result set, when not.
    bool CheckPaths();

    // Decides RecordPlace: --data-dir when given; otherwise headless and screenshot runs keep
    // the record in memory (a bot never plays on the player's save, and the same seed plays the
    // same run); a window uses KESTRONY_DATA_DIR (`envDataDir`, null when unset) when it is a
    // usable folder, and otherwise warns (Warning) and plays on the default folder, the
    // player's own save, with IgnoreDataDirVariable set. A window with no default folder
    // (neither HOME nor XDG_DATA_HOME) is an Error.
    void PlaceRecord(const char* envDataDir);

    Outcome Result = Outcome::Run;
    std::string Error;  // for Outcome::Error: "--frames needs a whole number from 1 to ..."
    engine::ApplicationOptions Options;
    bool Autoplay = false;
    bool Survival = false;  // --mode survival (with --autoplay)
    std::string FontPath;   // --font, empty when not given
    bool NowGiven = false;  // --now: the game's clock starts at NowTicks (local time)
    int64_t NowTicks = 0;
    bool DataDirGiven = false;
    std::string DataDir;

    RecordPlace Record = RecordPlace::Platform;
    std::string RecordFolder;
    bool IgnoreDataDirVariable = false;
    std::string Warning;  // what was wrong with KESTRONY_DATA_DIR, empty when nothing
    std::string Note;     // KESTRONY_DATA_DIR set for a run that keeps the record in memory

    // The balance report (--report DIR): headless bot sessions on worker processes.
    static constexpr uint64_t MAX_SESSIONS = 10000;  // every run is kept in memory
    static constexpr uint64_t MAX_JOBS = 256;
    static constexpr double REPORT_SECONDS = 3600.0;  // a session's length unless --seconds
    bool ReportGiven = false;
    std::string ReportDir;
    uint64_t ReportSessions = 16;
    uint64_t ReportSeedBase = 1;
    int ReportJobs = 0;  // 0: one a core
    bool ReportQuiet = false;
    // The local platform services: --ads (empty when not given) and --analytics-log.
    std::string Ads;
    std::string AnalyticsLog;
    // --server URL: the game-services server to sign in to, empty when not given.
    std::string ServerUrl;
    // Replays: --record FILE writes this session to FILE; --replay FILE plays one back.
    std::string RecordPath;
    std::string ReplayPath;
    // --replay-record FILE: the record as the replay left it goes to FILE.
    std::string ReplayRecordPath;

    // A worker of the report: the bot's runs go to standard output as report rows.
    bool ReportRows = false;

  private:
    bool Fail(std::string message);
    bool CheckReport();
};

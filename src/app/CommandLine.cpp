#include "app/CommandLine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "data/Preference.h"
#include "engine/store/FileKeyValueStore.h"
#include "engine/util/LocalDateTime.h"
#include "engine/util/ProductName.h"
#include "engine/util/Random.h"
#include "engine/util/WritablePath.h"
#include "services/CloudSyncState.h"
#include "services/LocalGameServices.h"
#include "services/LocalServicesConfig.h"
#include "services/ServerConnection.h"

namespace {

const char* const kHelp =
    "Usage: kestrony [options]\n"
    "\n"
    "  --help               show this help and exit\n"
    "  --headless           run without window or sound, 1/60 s a frame, as fast as possible\n"
    "  --autoplay           a bot plays (steers, shoots, buys upgrades, goes through the\n"
    "                       dialogs); one line per run and the totals on standard output\n"
    "  --mode MODE          with --autoplay: the bot plays \"normal\" levels (the default) or\n"
    "                       switches the menu to \"survival\" (exit code 2 while the record\n"
    "                       has not reached level 10)\n"
    "  --seconds N          stop after N seconds of game time, N > 0 (headless default: 10)\n"
    "  --frames N           stop after N frames, a whole number from 1\n"
    "  --seed S             seed the random generator, 0 to 18446744073709551615 (the same\n"
    "                       seed plays the same run); without it headless runs use 1 and\n"
    "                       the others a fresh seed, which the log shows\n"
    "  --screenshot FILE    render the frame at --at seconds to a PNG file and exit\n"
    "                       (headless timing, no display needed; the folder must exist)\n"
    "  --at SECONDS         time of the screenshot, 0 to 10000000 (default 0: the first frame)\n"
    "  --data-dir DIR       folder of the saved record, made when missing (default\n"
    "                       $KESTRONY_DATA_DIR, else $XDG_DATA_HOME/kestrony; headless and\n"
    "                       screenshot runs keep it in memory unless this is given)\n"
    "  --fixed-step         frames of exactly 1/60 s in the window too (scripted tests)\n"
    "  --width W            window width in points, 1 to 16384 (default 450; screenshots 720)\n"
    "  --height H           window height in points, 1 to 16384 (default 800; screenshots 1280)\n"
    "  --font FILE          TrueType font for all text (also: KESTRONY_FONT)\n"
    "  --report DIR         play --sessions headless bot sessions of --seconds each (default\n"
    "                       16 of 3600 s) and write runs.csv, levels.csv, report.png and\n"
    "                       report.md into DIR (made when missing); not in the web build\n"
    "  --sessions N         sessions of the report, 1 to 10000; seeds --seed-base B (default\n"
    "                       1) to B+N-1, each from a new record\n"
    "  --seed-base B        the first session's seed\n"
    "  --jobs J             worker processes of the report, 1 to 256 (default: one a core);\n"
    "                       the files are the same whatever J is\n"
    "  --quiet              no progress bar on standard error\n"
    "  --now \"YYYY-MM-DD HH:MM:SS\"  start the game's clock at this local time (it runs on\n"
    "                       from there; headless, with the game's frames)\n"
    "  --ads MODE           the local video networks: ready (videos to watch), none (no\n"
    "                       video ever ready), fail (videos fail to show) or skip (every\n"
    "                       video is closed early); default: services.cfg in the data folder\n"
    "  --analytics-log FILE write every analytics event as a JSON line to FILE\n"
    "  --server URL         sign in to the game-services server at URL (http:// or https://),\n"
    "                       report the best level and survival score to it and keep the\n"
    "                       record there too (cloud save); what cannot be sent waits in the\n"
    "                       data folder; not in the web build\n"
    "  --record FILE        record this session to FILE (a window records every session\n"
    "                       into the data folder's replays/ anyway)\n"
    "  --replay FILE        play a recorded session back: in the window at its own pace,\n"
    "                       headless as fast as it goes, printing the outcome; with\n"
    "                       --screenshot F --at T the frame at T\n"
    "  --replay-record FILE with --replay: write the player record as the replay left it\n"
    "                       to FILE\n"
    "\n"
    "Exit codes: 0 done; 1 the run failed (the screenshot was not written, the analytics log\n"
    "lost events); 2 a bad option, value or path (also an output file that is a pipe, a device\n"
    "or a file of the saved game, or a replay that cannot be read), or the data folder is in\n"
    "use by another running instance; 3 no window could be opened (no display: a window needs\n"
    "DISPLAY or WAYLAND_DISPLAY, --headless and --screenshot need neither); 4 a replay whose\n"
    "world went another way than when it was recorded; 130, 143 and 129: a run without a\n"
    "window stopped by SIGINT, SIGTERM or SIGHUP, after saving (a window saves and exits 0).\n";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits only (no sign, no space, no exponent), at most `max`.
bool ParseWhole(const std::string& text, uint64_t max, uint64_t& out) {
    if (text.empty()) return false;
    out = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (out > (max - digit) / 10) return false;
        out = out * 10 + digit;
    }
    return true;
}

// A finite decimal number: [+-]digits[.digits][e[+-]digits]. strtod alone would also take
// "nan", "inf", hexadecimal and leading spaces.
bool ParseDecimal(const std::string& text, double& out) {
    const std::size_t n = text.size();
    std::size_t i = 0, digits = 0;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    for (; i < n && IsDigit(text[i]); ++i) ++digits;
    if (i < n && text[i] == '.')
        for (++i; i < n && IsDigit(text[i]); ++i) ++digits;
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent = 0;
        for (; i < n && IsDigit(text[i]); ++i) ++exponent;
        if (exponent == 0) return false;
    }
    if (i != n) return false;
    out = std::strtod(text.c_str(), nullptr);
    return std::isfinite(out);
}

std::string Shown(const std::string& text) { return "'" + text + "'"; }

// A server address: http:// or https://, a host, printable ASCII only and of a sane length (it
// goes into every request the game makes). The page checks its ?server= the same way.
bool ServerUrlUsable(const std::string& url) {
    if (url.size() > 2048) return false;
    for (char c : url)
        if (c <= ' ' || c > '~') return false;
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (url.rfind(prefix, 0) == 0 && url.size() > prefix.size() && url[prefix.size()] != '/')
            return true;
    }
    return false;
}

// The files a data folder keeps: the store's key files with their backups and temporaries,
// the local services' settings, the game server's sign-in and unsent scores and the cloud
// save's sync state.
bool IsKeptFile(std::string_view name) {
    if (name == LocalServicesConfig::kFileName) return true;
    if (name == ServerConnection::TOKEN_FILE || name == ServerConnection::QUEUE_FILE) return true;
    if (name == CloudSyncState::FILE_NAME) return true;
    for (std::string_view key :
         {std::string_view(Preference::DATA), LocalGameServices::kStoreKey}) {
        if (engine::FileKeyValueStore::IsFileOfKey(name, key)) return true;
    }
    return false;
}

}  // namespace

const char* CommandLine::HelpText() { return kHelp; }

bool CommandLine::Fail(std::string message) {
    Result = Outcome::Error;
    Error = std::move(message);
    return false;
}

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return Parse(args);
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine line;
    bool widthGiven = false, heightGiven = false;
    std::size_t i = 0;
    std::string flag;

    auto value = [&](std::string& out) {
        if (i + 1 >= args.size()) return line.Fail(flag + " needs a value");
        out = args[++i];
        return true;
    };
    // A file or folder: neither empty nor the next option by mistake ("--screenshot --at 3").
    auto path = [&](std::string& out, const char* what) {
        if (!value(out)) return false;
        if (out.empty()) return line.Fail(flag + " needs " + what + ", not an empty text");
        if (out.rfind("--", 0) == 0)
            return line.Fail(flag + " needs " + what + ", not the option " + Shown(out));
        return true;
    };
    auto whole = [&](uint64_t min, uint64_t max, uint64_t& out) {
        std::string text;
        if (!value(text)) return false;
        if (ParseWhole(text, max, out) && out >= min) return true;
        return line.Fail(flag + " needs a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not " + Shown(text));
    };
    auto size = [&](int& out) {
        uint64_t n = 0;
        if (!whole(1, MAX_SIZE, n)) return false;
        out = static_cast<int>(n);
        return true;
    };
    auto seconds = [&](double& out, bool zeroAllowed, double max, const std::string& range) {
        std::string text;
        if (!value(text)) return false;
        double n = 0.0;
        if (ParseDecimal(text, n) && (zeroAllowed ? n >= 0.0 : n > 0.0) && n <= max) {
            out = n;
            return true;
        }
        return line.Fail(flag + " needs a number of seconds " + range + ", not " + Shown(text));
    };

    for (; i < args.size(); ++i) {
        flag = args[i];
        bool ok = true;
        if (flag == "--help" || flag == "-h") {
            line.Result = Outcome::Help;
            return line;
        } else if (flag == "--headless") {
            line.Options.headless = true;
        } else if (flag == "--autoplay") {
            line.Autoplay = true;
        } else if (flag == "--mode") {
            std::string mode;
            ok = value(mode);
            if (ok && mode == "survival")
                line.Survival = true;
            else if (ok && mode == "normal")
                line.Survival = false;
            else if (ok)
                ok = line.Fail("--mode needs normal or survival, not " + Shown(mode));
        } else if (flag == "--fixed-step") {
            line.Options.fixedTimestep = true;
        } else if (flag == "--seconds") {
            ok =
                seconds(line.Options.seconds, false, std::numeric_limits<double>::max(), "above 0");
        } else if (flag == "--frames") {
            uint64_t n = 0;
            ok = whole(1, static_cast<uint64_t>(std::numeric_limits<int>::max()), n);
            if (ok) line.Options.frames = static_cast<int>(n);
        } else if (flag == "--seed") {
            ok = whole(0, std::numeric_limits<uint64_t>::max(), line.Options.seed);
            line.Options.seeded = ok;
        } else if (flag == "--screenshot") {
            ok = path(line.Options.screenshotPath, "a file name");
        } else if (flag == "--at") {
            ok = seconds(line.Options.screenshotAt, true, MAX_SCREENSHOT_AT, "from 0 to 10000000");
        } else if (flag == "--data-dir") {
            ok = path(line.DataDir, "a folder");
            line.DataDirGiven = ok;
        } else if (flag == "--width") {
            ok = size(line.Options.windowSize.width);
            widthGiven = ok;
        } else if (flag == "--height") {
            ok = size(line.Options.windowSize.height);
            heightGiven = ok;
        } else if (flag == "--font") {
            ok = path(line.FontPath, "a font file");
        } else if (flag == "--report") {
#ifdef __EMSCRIPTEN__
            ok = line.Fail("--report is not available in the web build");
#else
            ok = path(line.ReportDir, "a folder");
            line.ReportGiven = ok;
#endif
        } else if (flag == "--sessions") {
            ok = whole(1, MAX_SESSIONS, line.ReportSessions);
        } else if (flag == "--seed-base") {
            ok = whole(0, std::numeric_limits<uint64_t>::max(), line.ReportSeedBase);
        } else if (flag == "--jobs") {
            uint64_t n = 0;
            ok = whole(1, MAX_JOBS, n);
            if (ok) line.ReportJobs = static_cast<int>(n);
        } else if (flag == "--quiet") {
            line.ReportQuiet = true;
        } else if (flag == "--ads") {
            ok = value(line.Ads);
            if (ok && line.Ads != "ready" && line.Ads != "none" && line.Ads != "fail" &&
                line.Ads != "skip")
                ok = line.Fail("--ads needs ready, none, fail or skip, not " + Shown(line.Ads));
        } else if (flag == "--analytics-log") {
            ok = path(line.AnalyticsLog, "a file name");
        } else if (flag == "--server") {
            ok = value(line.ServerUrl);
            if (ok && !ServerUrlUsable(line.ServerUrl))
                ok = line.Fail("--server needs an http:// or https:// address, not " +
                               Shown(line.ServerUrl));
        } else if (flag == "--record") {
            ok = path(line.RecordPath, "a file name");
        } else if (flag == "--replay") {
            ok = path(line.ReplayPath, "a file name");
        } else if (flag == "--replay-record") {
            ok = path(line.ReplayRecordPath, "a file name");
        } else if (flag == "--report-rows") {
            // A worker of the report (not listed by --help).
            line.ReportRows = true;
            line.Autoplay = true;
            line.Options.headless = true;
        } else if (flag == "--now") {
            std::string text;
            engine::LocalDateTime when;
            ok = value(text);
            if (ok && !engine::LocalDateTime::Parse(text, when))
                ok = line.Fail(flag +
                               " needs a local time \"YYYY-MM-DD HH:MM:SS\" that exists, not " +
                               Shown(text));
            if (ok) line.NowTicks = when.ToTicks();
            line.NowGiven = ok;
        } else {
            ok = line.Fail("unknown option " + Shown(flag));
        }
        if (!ok) return line;
    }
    if (line.Survival && !line.Autoplay) {
        line.Fail("--mode survival needs --autoplay (a player switches the mode on the menu)");
        return line;
    }
    if (line.ReportGiven && !line.CheckReport()) return line;
    if (!line.ReplayPath.empty() &&
        (line.Autoplay || !line.RecordPath.empty() || line.NowGiven || !line.Ads.empty() ||
         line.DataDirGiven || line.ReportGiven || !line.ServerUrl.empty())) {
        line.Fail(
            "--replay plays what was recorded: drop --autoplay, --record, --now, --ads, "
            "--data-dir, --report and --server");
        return line;
    }
    if (!line.ReplayRecordPath.empty() && line.ReplayPath.empty()) {
        line.Fail("--replay-record needs --replay");
        return line;
    }
    // Nobody looks at a headless bot's frames: they are not drawn.
    if (line.Autoplay) line.Options.headlessDrawing = false;
    if (widthGiven) line.Options.offscreenSize.width = line.Options.windowSize.width;
    if (heightGiven) line.Options.offscreenSize.height = line.Options.windowSize.height;
    return line;
}

bool CommandLine::CheckPaths() {
    if (Result != Outcome::Run) return false;
    std::string why;
    // The files this run writes.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--screenshot", &Options.screenshotPath},
        {"--analytics-log", &AnalyticsLog},
        {"--record", &RecordPath},
        {"--replay-record", &ReplayRecordPath}};
    for (const auto& [name, output] : outputs)
        if (!output->empty() && !engine::WritablePath::CanCreateFile(*output, why))
            return Fail(std::string(name) + ": " + why);
    if (DataDirGiven && !engine::WritablePath::PrepareFolder(DataDir, why))
        return Fail("--data-dir: " + why);
    if (ReportGiven && !engine::WritablePath::PrepareFolder(ReportDir, why))
        return Fail("--report: " + why);
    // No output may land on the player's progress or settings: those of this run's folder
    // and those of the folders a window would use.
    std::vector<std::string> folders;
    if (DataDirGiven) folders.push_back(DataDir);
    if (const char* env = std::getenv(engine::ProductName::Variable("DATA_DIR").c_str()))
        if (*env) folders.emplace_back(env);
    if (std::string user = engine::FileKeyValueStore::UserFolder(); !user.empty())
        folders.push_back(std::move(user));
    for (const auto& [name, output] : outputs) {
        if (output->empty()) continue;
        for (const std::string& folder : folders)
            if (engine::WritablePath::ReachesKeptFile(*output, folder, IsKeptFile))
                return Fail(std::string(name) + ": " + Shown(*output) +
                            " is a file of the saved game in " + Shown(folder) +
                            " and is never written over; name another file");
    }
    return true;
}

bool CommandLine::CheckReport() {
    if (ReportSeedBase > std::numeric_limits<uint64_t>::max() - (ReportSessions - 1))
        return Fail("--seed-base " + std::to_string(ReportSeedBase) + " leaves no seeds for " +
                    std::to_string(ReportSessions) + " sessions");
    if (!Options.screenshotPath.empty() || Autoplay)
        return Fail("--report plays sessions of its own: drop --screenshot and --autoplay");
    if (Options.seconds < 0.0) Options.seconds = REPORT_SECONDS;
    return true;
}

void CommandLine::PlaceRecord(const char* envDataDir) {
    Warning.clear();
    Note.clear();
    IgnoreDataDirVariable = false;
    RecordFolder.clear();
    if (DataDirGiven) {
        Record = RecordPlace::Folder;
        RecordFolder = DataDir;
        return;
    }
    if (Options.headless || !Options.screenshotPath.empty()) {
        Record = RecordPlace::Memory;
        if (envDataDir)
            Note =
                "KESTRONY_DATA_DIR is for the window: this run keeps the record in memory "
                "(--data-dir names a folder for it)";
        return;
    }
    Record = RecordPlace::Platform;
    std::string why;
    if (envDataDir) {
        if (!*envDataDir)
            why = "it is empty";
        else if (engine::WritablePath::PrepareFolder(envDataDir, why)) {
            Record = RecordPlace::Folder;
            RecordFolder = envDataDir;
            return;
        }
    }
#ifndef __EMSCRIPTEN__
    // Without a home the record would land in whatever folder the game was started from, and
    // seem lost the next time it starts elsewhere.
    if (engine::FileKeyValueStore::UserFolder().empty()) {
        Fail(std::string(envDataDir ? "KESTRONY_DATA_DIR is not used (" + why + ") and " : "") +
             "there is no folder for the saved game: neither HOME nor XDG_DATA_HOME names an "
             "absolute folder (--data-dir DIR or KESTRONY_DATA_DIR names one)");
        return;
    }
#endif
    if (!envDataDir) return;
    IgnoreDataDirVariable = true;
    Warning = "KESTRONY_DATA_DIR is not used: " + why + "; the record stays in the default folder";
}

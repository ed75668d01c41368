// Kestrony: command line, window or headless run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "bot/AutoPlayer.h"
#include "content/Content.h"
#include "content/art/AppIcon.h"
#include "content/art/ArtCatalog.h"
#include "content/stages/Stages.h"
#include "data/Preference.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/ReplayOffer.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/WebMainLoop.h"
#include "engine/platform/WebPageHooks.h"
#include "engine/render/Font.h"
#include "engine/replay/ReplaySession.h"
#include "engine/store/FileKeyValueStore.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/PlatformKeyValueStore.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "engine/util/ProductName.h"
#include "engine/util/RegularFile.h"
#include "engine/util/SafeFile.h"
#include "replay/GameStateHash.h"
#include "replay/PlaybackReport.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayStartState.h"
#include "report/BalanceReport.h"
#include "services/AnalyticsController.h"
#include "services/CloudSave.h"
#include "services/LocalServicesConfig.h"
#include "services/PageReplayClaims.h"
#include "services/ReplayScoreUpload.h"
#include "services/ServerClient.h"
#include "services/ServerConnection.h"

using namespace engine;

namespace {
constexpr const char* kProductName = "Kestrony";
constexpr int kWindowIconSize = 64;
// How long the way out waits for the server's last answers (the rest stays queued).
constexpr double kServerFinishSeconds = 5.0;

double FrameSeconds() { return Time::unscaledTime; }

// Why the run stops before it starts: on stderr, and in the page (which otherwise goes on
// showing its loading screen).
void StopWith(const std::string& why) {
    std::fprintf(stderr, "kestrony: %s\n", why.c_str());
#ifdef __EMSCRIPTEN__
    WebPageHooks::Stopped(why.c_str());
#endif
}

// Opens the replay to play back and fits the run's options to it; null (with the message
// printed) when it cannot be read.
std::unique_ptr<ReplaySession> OpenPlayback(CommandLine& line) {
    std::string why;
    std::unique_ptr<ReplaySession> session = ReplaySession::Play(line.ReplayPath, why);
    if (!session) {
        StopWith("--replay: " + why);
        return nullptr;
    }
    const ReplayHeader& header = session->header();
    if (header.buildId != ReplayStartState::BuildId())
        Log::Warning(
            "the replay was recorded by build %s and this is build %s: it may play "
            "differently",
            header.buildId.c_str(), ReplayStartState::BuildId());
    if (session->truncated())
        Log::Warning("the replay was cut short: it plays up to its last whole second");
    line.Options.seed = header.seed;
    line.Options.seeded = true;
    line.Options.windowSize = line.Options.offscreenSize = {header.width, header.height};
    // To its end unless told otherwise.
    if (line.Options.seconds < 0.0 && line.Options.frames < 0) line.Options.frames = 2147483647;
    return session;
}

// Where this session is recorded: --record, or in a window the data folder's replays/.
std::string RecordingPath(const CommandLine& line, const Application& app) {
    if (!line.RecordPath.empty()) return line.RecordPath;
    if (app.headless() || line.Record == CommandLine::RecordPlace::Memory) return {};
#ifdef __EMSCRIPTEN__
    // The page records into its memory file system; the page keeps the last session's.
    return WebPageHooks::SessionReplayPath();
#else
    const std::string folder = line.Record == CommandLine::RecordPlace::Folder
                                   ? line.RecordFolder
                                   : FileKeyValueStore::DefaultFolder();
    std::string why;
    std::string path = ReplayFolder::NewSession(folder, Clock::LocalNowTicks(), why);
    if (path.empty())
        Log::Warning("this session is not recorded: %s", why.c_str());
    else
        ReplayFolder::Prune(folder + "/replays", path);
    return path;
#endif
}

// --replay-record: the record as the replay left it (empty when it holds none).
bool WriteEndRecord(const std::string& path) {
    std::string text;
    KeyValueStore::Current().ReadString(Preference::DATA, text, 1u << 20);
    std::string why;
    const int fd = SafeFile::OpenForWriting(path, why);
    if (fd < 0 || !SafeFile::WriteAll(fd, text) || !SafeFile::Close(fd, why)) {
        std::fprintf(stderr, "kestrony: --replay-record: %s\n", why.c_str());
        return false;
    }
    return true;
}

// The replay of a session that has ended, to send with its scores: kept in memory, or read
// back from its file (empty when it is larger than the server takes).
std::string EndedReplay(const ReplaySession& session, const std::string& path) {
    if (!session.recordedBytes().empty()) return std::string(session.recordedBytes());
    std::string bytes;
    if (!path.empty())
        RegularFile::Read(path, bytes, ReplayScoreUpload::MAX_REPLAY_BYTES,
                          RegularFile::Links::Refuse);
    return bytes;
}
}  // namespace

int main(int argc, char** argv) {
    // The engine names the product in its window title, log lines and data folder.
    ProductName::Set(kProductName);
    CommandLine line = CommandLine::Parse(argc, argv);
    if (line.Result == CommandLine::Outcome::Help) {
        std::fputs(CommandLine::HelpText(), stdout);
        return CommandLine::EXIT_OK;
    }
    // Every flag and every path the run writes to is checked before anything runs.
    if (line.Result == CommandLine::Outcome::Run) line.CheckPaths();
    if (line.Result == CommandLine::Outcome::Error) {
        std::fprintf(stderr, "kestrony: %s\n(kestrony --help lists the options)\n",
                     line.Error.c_str());
        return CommandLine::EXIT_USAGE;
    }
    if (!line.FontPath.empty()) Font::SetDefaultPath(line.FontPath.c_str());
    if (line.ReportGiven) return BalanceReport::Run(line);
    if (line.ReportRows) BalanceReport::FollowParent();

    // Where the record lives is settled before a window opens.
    line.PlaceRecord(std::getenv("KESTRONY_DATA_DIR"));
    if (line.Result == CommandLine::Outcome::Error) {
        std::fprintf(stderr, "kestrony: %s\n", line.Error.c_str());
        return CommandLine::EXIT_USAGE;
    }

    // A replay to play back sets the seed, the screen and the start of the run.
    std::unique_ptr<ReplaySession> session;
    if (!line.ReplayPath.empty()) {
        session = OpenPlayback(line);
        if (!session) return CommandLine::EXIT_USAGE;
    }

    // Declared before the application so that it outlives the world, whose objects save into
    // it on the way out.
    std::unique_ptr<KeyValueStore> store;
    auto noWindow = [](const std::string& why) {
        std::fprintf(stderr,
                     "kestrony: cannot open the window: %s\n"
                     "(--headless and --screenshot need no display)\n",
                     why.empty() ? "unknown reason" : why.c_str());
        return CommandLine::EXIT_NO_WINDOW;
    };
    const bool window = !line.Options.headless && line.Options.screenshotPath.empty();
    // A window that has nowhere to show says so before the data folder is looked at.
    if (std::string why; window && !SdlBackend::HasDisplay(why)) return noWindow(why);
    if (!session) {
        // The saved record, found before any window opens: localStorage in a browser, files
        // elsewhere; headless and screenshot runs start from a fresh record in memory (same seed,
        // same run) unless --data-dir names a folder. A replay keeps its own in memory.
        if (!line.Note.empty()) Log::Info("%s", line.Note.c_str());
        switch (line.Record) {
            case CommandLine::RecordPlace::Memory:
                break;
            case CommandLine::RecordPlace::Folder:
                store = std::make_unique<FileKeyValueStore>(line.RecordFolder);
                break;
            case CommandLine::RecordPlace::Platform:
                if (line.IgnoreDataDirVariable) {
                    unsetenv("KESTRONY_DATA_DIR");
                    Log::Warning("%s %s", line.Warning.c_str(),
                                 FileKeyValueStore::DefaultFolder().c_str());
                }
                store = MakePlatformKeyValueStore();
                break;
        }
        // Only the instance that holds the data folder saves there; a second one stops before
        // it plays.
        if (const auto* files = dynamic_cast<const FileKeyValueStore*>(store.get());
            files && files->SharedWithAnotherInstance()) {
            std::fprintf(stderr,
                         "kestrony: the data folder %s is in use by another running instance of "
                         "Kestrony; this one stops without touching it\n",
                         files->Folder().c_str());
            if (window) SdlBackend::ShowMessage(kProductName, "Kestrony is already running");
            return CommandLine::EXIT_USAGE;
        }
    }
    line.Options.productName = kProductName;
    Application app(line.Options);
    if (!app.Open()) return noWindow(app.openError());
    // No thread of ours runs before the window is open: SDL's start may fork (D-Bus starts a
    // helper), and a child copied while another thread holds a lock (the allocator's) hangs
    // before it runs the helper, and SDL with it.
    // The pictures of the menu's first frame are drawn beside the first frames (taken over when
    // the content registers).
    if (window) content::DrawAhead(content::FirstScreenPictures());
#ifndef __EMSCRIPTEN__
    // The same picture as the desktop's launcher entry, at the size title bars use, set as soon
    // as the window is there (the page's own icons stand for it there).
    if (window) app.backend().SetWindowIcon(content::AppIcon(kWindowIconSize));
#endif

    if (session) {
        // The replay's start: its clock, its stored record and settings, kept in memory.
        const ReplayHeader& header = session->header();
        Clock::StartAt(header.clockStartTicks, FrameSeconds);
        auto memory = std::make_unique<MemoryKeyValueStore>();
        std::string why;
        if (!ReplayStartState::Restore(header, *memory, why)) {
            StopWith("--replay: " + line.ReplayPath + " " + why);
            return CommandLine::EXIT_USAGE;
        }
        store = std::move(memory);
        KeyValueStore::SetCurrent(store.get());
        session->SetHasher([&app] { return GameStateHash::Of(app.world()); });
        ReplaySession::SetCurrent(session.get());
        // A session that had a game server opened its screens; played back they open again,
        // answered by none (nothing is sent, nothing is written).
        std::unique_ptr<ServerConnection> noServer;
        std::unique_ptr<ServerClient> noServerClient;
        if (ReplayStartState::HadServer(header)) {
            noServer = std::make_unique<ServerConnection>(std::string(), std::string());
            noServerClient = std::make_unique<ServerClient>(*noServer);
            ServerConnection::SetCurrent(noServer.get());
            ServerClient::SetCurrent(noServerClient.get());
        }
        content::RegisterContent();
        app.world().LoadStageNow(content::kFirstStage);
#ifdef __EMSCRIPTEN__
        // The page's loop never returns here: the outcome is told when it ends.
        if (!app.headless())
            WebMainLoop::SetOnEnd([&session] {
                WebPageHooks::PlaybackEnded(PlaybackReport::Print(*session, stdout));
            });
#endif
        int code = app.Run();
        if (code == CommandLine::EXIT_OK) code = PlaybackReport::Print(*session, stdout);
        if (!line.ReplayRecordPath.empty() && !WriteEndRecord(line.ReplayRecordPath) &&
            code == CommandLine::EXIT_OK)
            code = CommandLine::EXIT_FAILED;
        ReplaySession::SetCurrent(nullptr);
        ServerClient::SetCurrent(nullptr);
        ServerConnection::SetCurrent(nullptr);
        return code;
    }

    // --now: runs without a window see the clock move with their simulated frames, the window
    // with the real time (also while it is in the background).
    if (line.NowGiven) {
        const Clock::SecondsSource frames = [] { return Time::unscaledTime; };
        Clock::StartAt(line.NowTicks, app.headless() ? frames : nullptr);
    }

    if (store) KeyValueStore::SetCurrent(store.get());

    // The local platform services: their settings file in the data folder, then the flags.
    if (line.Record == CommandLine::RecordPlace::Folder)
        LocalServicesConfig::LoadFolder(line.RecordFolder);
    else if (line.Record == CommandLine::RecordPlace::Platform)
        LocalServicesConfig::LoadFolder(FileKeyValueStore::DefaultFolder());
    if (!line.Ads.empty()) LocalServicesConfig::Current().ApplyAdsMode(line.Ads);
    if (!line.AnalyticsLog.empty() && !AnalyticsController::OpenLog(line.AnalyticsLog)) {
        std::fprintf(stderr, "kestrony: --analytics-log: %s\n",
                     AnalyticsController::LogProblem().c_str());
        return CommandLine::EXIT_USAGE;
    }

    // The game-services server: signs in and reports on its own thread; the game plays on the
    // local services whatever it answers. Its token and unsent scores live in the data folder.
    std::unique_ptr<ServerConnection> server;
    std::unique_ptr<ServerClient> serverClient;  // the screens' requests, over the connection
    std::unique_ptr<CloudSave> cloud;
    if (!line.ServerUrl.empty()) {
        std::string folder;
        if (line.Record == CommandLine::RecordPlace::Folder)
            folder = line.RecordFolder;
        else if (line.Record == CommandLine::RecordPlace::Platform)
            folder = FileKeyValueStore::DefaultFolder();
        server = std::make_unique<ServerConnection>(line.ServerUrl, folder);
        // A platform store that is not a folder (the page's): the sign-in and the cloud save's
        // state are kept beside the record.
        KeyValueStore* const pageStore =
            line.Record == CommandLine::RecordPlace::Platform && store &&
                    !dynamic_cast<const FileKeyValueStore*>(store.get())
                ? store.get()
                : nullptr;
        if (pageStore) server->KeepIn(*pageStore);
        ServerConnection::SetCurrent(server.get());
        server->Start();
        serverClient = std::make_unique<ServerClient>(*server);
        ServerClient::SetCurrent(serverClient.get());
        // The record goes to the server with every save; only a window asks the player to
        // choose when the server's copy differs.
        cloud = std::make_unique<CloudSave>(*server, folder, window);
        if (pageStore) cloud->KeepIn(*pageStore);
        CloudSave::SetCurrent(cloud.get());
        cloud->Start();
    }

    // Recording: the clock runs with the frames from here (a window's catches up with the real
    // one when they part), and the start state goes into the replay before the game reads it.
    // A run that reports to a server and has no file to record to keeps its replay in memory,
    // to send with its scores.
    const std::string recordingPath = RecordingPath(line, app);
    if (!recordingPath.empty() || server) {
        const std::string& path = recordingPath;
        const int64_t start = Clock::LocalNowTicks();
        Clock::StartAt(start, FrameSeconds);
        std::string why;
        const ReplayHeader header = ReplayStartState::Capture(
            app.seed(), start, app.backend().outputSize(), server != nullptr);
        session = path.empty() ? ReplaySession::RecordInMemory(header, why)
                               : ReplaySession::Record(path, header, why);
        if (session) {
            session->SetHasher([&app] { return GameStateHash::Of(app.world()); });
            ReplaySession::SetCurrent(session.get());
            if (!path.empty()) Log::Info("recording this session to %s", path.c_str());
#ifdef __EMSCRIPTEN__
            WebPageHooks::RecordingTo(path.c_str());
            ReplayOffer::Set([] { WebPageHooks::DownloadReplay(); });
            // The page never comes back out of its loop: each time it is hidden, its record
            // just saved, the visit's replay so far goes to the server with the record's bests.
            // The recording goes on, so later play is in the next one.
            if (server && store && line.Record == CommandLine::RecordPlace::Platform) {
                // As long as the page: its loop never returns.
                auto* claims =
                    new PageReplayClaims(*server, *store, std::to_string(header.clockStartTicks));
                PageReplayClaims::SetCurrent(claims);
                claims->Start();
                ReplaySession* recording = session.get();
                WebPageHooks::SetOnHidden([recording, claims] {
                    std::string replay;
                    if (!recording->Snapshot(replay, ReplayScoreUpload::MAX_REPLAY_BYTES)) {
                        // A recording ended early (what followed could not be replayed, a cloud
                        // save question) has no end record the page holds: nothing to send.
                        if (recording->recording())
                            Log::Warning("this visit's replay is not sent: %s",
                                         recording->writeFailed()
                                             ? "it could not be written whole"
                                             : "it is larger than the server takes");
                        return;
                    }
                    const DataGame& data = Preference::Instance().DataGame;
                    claims->Hidden(replay, static_cast<int>(data.CurrentLevel),
                                   static_cast<int>(data.HighScore));
                });
            }
#endif
        } else {
            Log::Warning("this session is not recorded: %s", why.c_str());
        }
    }

    // The game: its content, then the first stage (the application root and the loader, which
    // goes on to the play stage).
    content::RegisterContent();
    app.world().LoadStageNow(content::kFirstStage);
    int code = CommandLine::EXIT_OK;
    if (!line.Autoplay) {
        code = app.Run();
    } else {
        AutoPlayer::Options options;
        if (line.ReportRows) options.out = nullptr;  // the report's worker prints rows instead
        options.survival = line.Survival;
        AutoPlayer bot(options);
        app.SetFrameCallback([&bot] {
            bot.Tick();
            if (bot.survivalLocked()) engine::Application::Quit();
        });
        code = app.Run();
        bot.Finish();
        if (bot.survivalLocked()) {
            std::fprintf(stderr,
                         "kestrony: survival mode is still locked: the record has not reached "
                         "level 10 (clear level 9 first)\n");
            if (code == CommandLine::EXIT_OK) code = CommandLine::EXIT_USAGE;
        } else if (line.ReportRows && code == CommandLine::EXIT_OK) {
            code = BalanceReport::PrintRows(bot.report());
        }
    }
    // The screens' requests, the record and the scores share one bound on the way out.
    const auto finishStart = std::chrono::steady_clock::now();
    const auto timeLeft = [&finishStart] {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - finishStart;
        return std::max(0.0, kServerFinishSeconds - spent.count());
    };
    if (serverClient) {
        serverClient->Finish(timeLeft());
        ServerClient::SetCurrent(nullptr);
        serverClient.reset();
    }
    if (cloud) {
        cloud->Finish(timeLeft());
        CloudSave::SetCurrent(nullptr);
    }
    if (server) {
        server->Finish(timeLeft());
        if (session && !session->writeFailed()) {
            const DataGame& data = Preference::Instance().DataGame;
            ReplayScoreUpload::Send(*server, server->Folder(), EndedReplay(*session, recordingPath),
                                    static_cast<int>(data.CurrentLevel),
                                    static_cast<int>(data.HighScore), kServerFinishSeconds);
        }
        ServerConnection::SetCurrent(nullptr);
    }
    if (!AnalyticsController::CloseLog()) {
        std::fprintf(stderr, "kestrony: the analytics log %s is incomplete (%s): %d events lost\n",
                     line.AnalyticsLog.c_str(), AnalyticsController::LogProblem().c_str(),
                     AnalyticsController::LostEvents());
        if (code == CommandLine::EXIT_OK) code = CommandLine::EXIT_FAILED;
    }
    if (session) {
        if (session->writeFailed())
            Log::Warning("the replay of this session could not be written whole");
        ReplaySession::SetCurrent(nullptr);
    }
    return code;
}

#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/HttpClient.h"
#include "services/CloudSyncState.h"

class ServerConnection;
struct DataGame;
namespace engine {
class KeyValueStore;
}

// The player's record kept on the game server too (--server URL). Every save is sent a few
// seconds later, naming the server's version it was based on; at start the server's record is
// fetched and compared with this device's through the sync state (CloudSyncState): when only
// one side changed since they last agreed, the other is brought up to it; when the server's is
// the newer one, or both changed, the player chooses in a dialog, and nothing is replaced before
// that. A record taken from the server replaces this device's through Preference, at the menu,
// after a backup of this device's. Runs without a window never replace the record: they keep
// both sides and say so. The answers are taken at a frame start (Pump) and never reach the
// simulation before the question, whose frame a recording of the session does not reach.
class CloudSave {
  public:
    // How long after a save its upload waits, so that saves close together go as one.
    static constexpr std::chrono::seconds UPLOAD_AFTER{3};
    static constexpr std::chrono::seconds RETRY_AFTER{15};

    // What a record shows the player of itself.
    struct Summary {
        int level = 1;  // shown from 1
        int coins = 0;
        int cannons = 0;  // owned
    };
    enum class Decision {
        InSync,      // both sides hold the same record
        Upload,      // only this device changed (or the server holds none)
        OfferCloud,  // only the server changed: offered, the player may keep this device's
        Conflict,    // both changed, or there is no sync state and they differ
    };
    enum class Choice { Device, Cloud };
    enum class Phase {
        Fetching,  // waiting for the server's record (or for a sign-in)
        Idle,      // in agreement; saves are uploaded
        Asking,    // waiting for the player's choice
        Holding,   // nothing more is exchanged this session (a refusal, or both sides kept)
    };

    // `folder`: the data folder, empty to keep the sync state in memory only. `interactive`: a
    // window that can ask the player.
    CloudSave(ServerConnection& server, std::string folder, bool interactive);
    // Keeps the sync state as an item of `store` (named as the file) instead of in a folder:
    // the page's storage, beside the record, so that a reload knows when they last agreed.
    void KeepIn(engine::KeyValueStore& store) { _store = &store; }
    ~CloudSave();
    CloudSave(const CloudSave&) = delete;
    CloudSave& operator=(const CloudSave&) = delete;

    // The cloud save of this run, or null without --server.
    static CloudSave* Current() { return _current; }
    static void SetCurrent(CloudSave* cloud) { _current = cloud; }

    // Reads the sync state and the stored record, then fetches the server's once signed in.
    void Start();
    // A save of the record wrote `text` (Preference's hook).
    void Saved(std::string_view text);
    // Takes the answers that came and sends what is due (call at a frame start); opens the
    // dialog at the menu when the player must choose.
    void Pump();
    // On the way out: sends what waits and lets it finish for up to `seconds`; what is not
    // acknowledged is sent at the next start.
    void Finish(double seconds);
    // The player's answer to the dialog; nothing when no choice is asked.
    void Choose(Choice choice);
    // The dialog was closed without a choice: both sides stay as they are this session.
    void Postpone();

    Phase phase() const { return _phase; }
    // A fetch or an upload is under way.
    bool fetching() const { return _fetching; }
    bool uploading() const { return _uploading; }
    // Valid while asking.
    bool conflict() const { return _decision == Decision::Conflict; }
    const Summary& DeviceSummary() const { return _deviceSummary; }
    const Summary& CloudSummary() const { return _cloudSummary; }
    const CloudSyncState& Sync() const { return _sync; }

    // The answer to a request, as Pump takes it (tests feed answers here).
    void Take(const engine::HttpClient::Response& response);

    // --- The rules, on their own --------------------------------------------------------------
    // `device`: the digest of this device's record, `fresh` when it had none stored at start;
    // `serverVersion` 0 when the server holds none, `server` the digest of its record.
    static Decision Decide(const CloudSyncState& sync, bool fresh, uint64_t device,
                           int64_t serverVersion, uint64_t server);
    static Summary SummaryOf(const DataGame& record);
    // The summary of a record's text; false when the game's loader finds it damaged.
    static bool ReadSummary(std::string_view text, Summary& out);

  private:
    enum Tag : uint64_t { FETCH = 1, UPLOAD = 2 };
    void Kick();
    void Fetch();
    void Upload(int64_t baseVersion);
    void Fetched(const engine::HttpClient::Response& response);
    void Uploaded(const engine::HttpClient::Response& response);
    void Decided(Decision decision);
    void Hold(const char* why);
    void Unreachable(const engine::HttpClient::Response& response);
    void Agreed(int64_t version, uint64_t digest);
    void TryAsk();
    bool ReadSyncState();
    std::string Player() const;

    static inline CloudSave* _current = nullptr;

    ServerConnection& _server;
    std::string _folder;
    engine::KeyValueStore* _store = nullptr;
    bool _interactive;
    Phase _phase = Phase::Fetching;
    Decision _decision = Decision::InSync;

    std::string _syncText;  // the sync state file as read at start, parsed once signed in
    bool _syncRead = false;
    CloudSyncState _sync;
    bool _fresh = false;  // no record was stored at start
    std::string _latest;  // this device's record as last saved
    uint64_t _latestDigest = 0;

    int64_t _serverVersion = 0;
    std::string _serverRecord;
    Summary _deviceSummary;
    Summary _cloudSummary;

    bool _fetching = false;
    bool _uploading = false;
    uint64_t _sentDigest = 0;
    bool _uploadDue = false;
    std::chrono::steady_clock::time_point _uploadAt{};
    bool _offline = false;
    std::chrono::steady_clock::time_point _retryAt{};
    engine::HttpClient _http;
};

/*
 * Keeps the player's record in step with the copy on the game server. The server's record is
 * fetched, and Decide weighs it against the device's text and the state both sides last agreed on;
 * the outcome is an upload, no work or a question to the player. Pump has to be called again and
 * again: it takes the answers, lets Kick send the next request the phase allows, and tries to open
 * the question. Local saves arrive through a listener on Preference and go out after a delay,
 * based on the server version last seen. In the Holding phase nothing is sent.
 */
#include "services/CloudSave.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "data/DataGameXml.h"
#include "data/Preference.h"
#include "data/RecordRanges.h"
#include "dialogs/DialogCloudSave.h"
#include "dialogs/DialogManager.h"
#include "engine/replay/ReplaySession.h"
#include "engine/store/KeyValueStore.h"
#include "engine/util/AtomicFile.h"
#include "engine/util/Log.h"
#include "engine/util/RegularFile.h"
#include "gameplay/PlayController.h"
#include "services/AdsController.h"
#include "services/CloudJson.h"
#include "services/ServerConnection.h"

namespace {

constexpr std::size_t kMaxSyncBytes = 4096;
// The server's limit on a record; a longer answer is not a record of this game.
constexpr std::size_t kMaxRecordBytes = 128 * 1024;
// The device's record is read as far as the game reads it (the server refuses what is longer).
constexpr std::size_t kMaxStoredBytes = 4u << 20;

}  // namespace

// --- The rules -----------------------------------------------------------------------------------

CloudSave::Decision CloudSave::Decide(const CloudSyncState& sync, bool fresh, uint64_t device,
                                      int64_t serverVersion, uint64_t server) {
    // Fetched passes on version 0 after a 404: the server has no record, so an upload replaces
    // nothing.
    if (serverVersion <= 0) return Decision::Upload;
    // Equal digests settle the matter before the versions are looked at, so a newer version with
    // the same content needs no question.
    if (device == server) return Decision::InSync;
    // A device that had no record yet has nothing the server's could overwrite.
    if (fresh) return Decision::OfferCloud;
    // Without an agreed state nothing tells which side moved on, so neither may silently replace
    // the other.
    if (!sync.known) return Decision::Conflict;
    // Say version 5 with digest A was agreed on. Server 5 and device B means only the device
    // changed: Upload. Server 6 and device A means only the server changed: OfferCloud. Server 6
    // and device B is a Conflict.
    const bool serverChanged = serverVersion != sync.version;
    const bool deviceChanged = device != sync.digest;
    if (!serverChanged && deviceChanged) return Decision::Upload;
    if (serverChanged && !deviceChanged) return Decision::OfferCloud;
    // Both changed; or the server's record is not the one of the version agreed on.
    return Decision::Conflict;
}

CloudSave::Summary CloudSave::SummaryOf(const DataGame& record) {
    Summary out;
    // CurrentLevel counts from 0, so a stored 0 is shown as level 1.
    out.level = record.CurrentLevel + 1;
    out.coins = record.Coin;
    for (const CannonStatus& c : record.CannonStatuses) out.cannons += c.IsOpen ? 1 : 0;
    return out;
}

bool CloudSave::ReadSummary(std::string_view text, Summary& out) {
    if (text.size() > kMaxRecordBytes) return false;
    DataGame record;
    RecordProblems problems;
    if (DataGameXml::Read(text, record, problems) != DataGameXml::ReadStatus::Ok) return false;
    // The upgrade runs before the range check, so the ranges are applied to the upgraded form. A
    // single problem, from reading or from the ranges, refuses the whole record and leaves `out`
    // untouched.
    record.UpgradeCannonStatuses();
    RecordRanges::Apply(record, problems);
    if (!problems.Empty()) return false;
    out = SummaryOf(record);
    return true;
}

// --- The exchange --------------------------------------------------------------------------------

CloudSave::CloudSave(ServerConnection& server, std::string folder, bool interactive)
    : _server(server), _folder(std::move(folder)), _interactive(interactive) {}

CloudSave::~CloudSave() {
    // Another instance may have become the current one, and its pointer must stay.
    if (_current == this) _current = nullptr;
    Preference::SetSavedListener(nullptr);
}

std::string CloudSave::Player() const {
    const std::string& token = _server.Token();
    // The player is the part of the token before the first dot. Without a dot, find gives npos and
    // substr returns the whole token.
    return token.substr(0, token.find('.'));
}

// Loads the kept sync state as raw text only. It can be matched with a player once a token exists,
// which ReadSyncState waits for.
void CloudSave::Start() {
    if (_store) {
        if (_store->ReadString(CloudSyncState::FILE_NAME, _syncText, kMaxSyncBytes).status ==
            engine::KeyValueStore::ReadStatus::TooLarge)
            engine::Log::Warning(
                "cloud save: the kept sync state is too large; the record is compared with the "
                "server's as if never synced");
    } else if (!_folder.empty()) {
        const std::string path = _folder + "/" + CloudSyncState::FILE_NAME;
        const engine::RegularFile::Result read = engine::RegularFile::Read(
            path, _syncText, kMaxSyncBytes, engine::RegularFile::Links::Refuse);
        if (read.status != engine::RegularFile::Status::Read &&
            read.status != engine::RegularFile::Status::Absent)
            engine::Log::Warning(
                "cloud save: the sync state %s is unusable; the record is "
                "compared with the server's as if never synced",
                path.c_str());
    }
    std::string stored;
    const engine::KeyValueStore::ReadResult read =
        engine::KeyValueStore::Current().ReadString(Preference::DATA, stored, kMaxStoredBytes);
    // Only a missing record counts as fresh. One that is too large or unreadable may hold
    // progress, and calling it fresh would make Decide offer the server's record as if nothing
    // could be lost.
    _fresh = read.status == engine::KeyValueStore::ReadStatus::Absent;
    Saved(stored);
    // Saved marks an upload as due, but loading the record at the start is not a new save.
    _uploadDue = false;
    // The listener captures nothing and looks up the current instance at each call, so it holds no
    // pointer that could outlive its object.
    Preference::SetSavedListener([](std::string_view text) {
        if (CloudSave* cloud = CloudSave::Current()) cloud->Saved(text);
    });
    Kick();
}

bool CloudSave::ReadSyncState() {
    // Parsed once for each sign-in: the 401 branches clear this flag, so the state is matched
    // again with the player of the next token.
    if (_syncRead) return true;
    if (_server.Token().empty()) return false;
    _sync = CloudSyncState::Parse(_syncText, _server.Url(), Player());
    if (!_sync.known && !_syncText.empty())
        engine::Log::Warning(
            "cloud save: the sync state is damaged or of another player; the "
            "record is compared with the server's as if never synced");
    _syncRead = true;
    return true;
}

void CloudSave::Saved(std::string_view text) {
    _latest.assign(text);
    _latestDigest = CloudSyncState::Digest(_latest);
    _uploadDue = true;
    // Each save moves the time back again, so a run of saves closer together than UPLOAD_AFTER
    // ends in one upload of the latest text.
    _uploadAt = std::chrono::steady_clock::now() + UPLOAD_AFTER;
}

void CloudSave::Kick() {
    // Holding sends nothing more, and Asking waits for Choose or Postpone. Saves still update
    // _latest in both phases.
    if (_phase == Phase::Holding || _phase == Phase::Asking) return;
    if (_offline && std::chrono::steady_clock::now() < _retryAt) return;
    if (!ReadSyncState()) return;  // not signed in yet
    // While the server's record is still to be looked at, no upload may start, even when one is
    // due.
    if (_phase == Phase::Fetching) {
        if (!_fetching) Fetch();
        return;
    }
    // One upload runs at a time. A save made during it keeps its mark and is picked up by a later
    // call.
    if (_uploading || !_uploadDue || std::chrono::steady_clock::now() < _uploadAt) return;
    // Cleared before sending, so that a save arriving during the upload can set it again.
    _uploadDue = false;
    if (_sync.known && _latestDigest == _sync.digest) return;  // the server holds it already
    Upload(_serverVersion);
}

void CloudSave::Fetch() {
    _fetching = true;
    engine::HttpClient::Request request;
    request.tag = FETCH;
    request.url = _server.Url() + "/v1/players/me/record";
    request.bearerToken = _server.Token();
    _http.Send(std::move(request));
}

void CloudSave::Upload(int64_t baseVersion) {
    // There is no stored record to send. The mark is already cleared, so the next save starts the
    // upload.
    if (_latest.empty()) return;
    _uploading = true;
    // _latest may change before the answer comes, and the agreement must name the text that was
    // really sent.
    _sentDigest = _latestDigest;
    engine::HttpClient::Request request;
    request.tag = UPLOAD;
    request.method = "PUT";
    request.url = _server.Url() + "/v1/players/me/record";
    request.body = CloudJson::PutBody(baseVersion, _latest);
    request.bearerToken = _server.Token();
    _http.Send(std::move(request));
}

void CloudSave::Pump() {
    engine::HttpClient::Response response;
    while (_http.Poll(response)) Take(response);
    // Runs after the answers, so a request they make possible goes out in the same call.
    Kick();
    if (_phase == Phase::Asking) TryAsk();
}

void CloudSave::Take(const engine::HttpClient::Response& response) {
    if (response.tag == FETCH) {
        // Cleared whatever the answer was. After a failure Kick would otherwise take the request
        // for one still under way and never repeat it.
        _fetching = false;
        Fetched(response);
    } else if (response.tag == UPLOAD) {
        _uploading = false;
        Uploaded(response);
    }
}

void CloudSave::Unreachable(const engine::HttpClient::Response& response) {
    // Only the first failure in a row is logged; an answer from the server clears _offline.
    if (!_offline)
        engine::Log::Warning("cloud save: the server %s (%s): the record is sent later",
                             response.status == 0 ? "is unreachable" : "is busy",
                             response.status == 0 ? response.error.c_str()
                                                  : std::to_string(response.status).c_str());
    _offline = true;
    // The phase is left as it is, so after this time Kick repeats the fetch or sends the upload
    // that is due.
    _retryAt = std::chrono::steady_clock::now() + RETRY_AFTER;
}

void CloudSave::Hold(const char* why) {
    engine::Log::Warning("cloud save: %s; the record stays on this device only this session", why);
    _phase = Phase::Holding;
}

void CloudSave::Agreed(int64_t version, uint64_t digest) {
    _sync.known = true;
    _sync.version = version;
    _sync.digest = digest;
    _serverVersion = version;
    // The store comes before the folder, as in Start, so the state is read back from where it was
    // written. A failed write only brings a warning: the session goes on with the state in memory,
    // and the next start compares with the older one.
    if (_store) {
        const engine::KeyValueStore::WriteResult wrote =
            _store->WriteString(CloudSyncState::FILE_NAME, _sync.Format(_server.Url(), Player()));
        if (!wrote.ok)
            engine::Log::Warning("cloud save: could not keep the sync state: %s",
                                 wrote.reason.c_str());
        return;
    }
    if (_folder.empty()) return;
    const std::string path = _folder + "/" + CloudSyncState::FILE_NAME;
    if (!engine::AtomicFile::WriteText(path, _sync.Format(_server.Url(), Player()), 0600))
        engine::Log::Warning("cloud save: could not keep the sync state in %s: %s", path.c_str(),
                             std::strerror(errno));
}

void CloudSave::Fetched(const engine::HttpClient::Response& response) {
    const int status = response.status;
    // No answer, too many requests and server errors may pass, so they are tried again. Other
    // refusals below would come back the same and end in Hold.
    if (status == 0 || status == 429 || status >= 500) {
        Unreachable(response);
        return;
    }
    _offline = false;
    if (status == 401) {
        // The agreed state belongs to the player named in the refused token. The phase does not
        // change, so the fetch is repeated once there is a new token.
        _syncRead = false;
        _server.TokenRefused(_server.Token());
        return;
    }
    if (status == 404) {
        // Version 0 becomes the base of the first upload.
        _serverVersion = 0;
        _serverRecord.clear();
        Decided(Decision::Upload);
        return;
    }
    if (status != 200) {
        char why[96];
        std::snprintf(why, sizeof why, "the server refused to give its record (%d)", status);
        Hold(why);
        return;
    }
    int64_t version = 0;
    std::string record;
    if (!CloudJson::ParseRecordAnswer(response.body, version, record)) {
        Hold("the server's answer is not a record");
        return;
    }
    // A record that cannot be read in full is refused before the comparison, so the player is
    // never offered it.
    if (!ReadSummary(record, _cloudSummary)) {
        Hold("the server's record is damaged and was refused");
        return;
    }
    // This device's side as the player has it now: the record in play, with the coins on
    // their way to the counter.
    Preference& preference = Preference::Instance();
    _deviceSummary = SummaryOf(preference.DataGame);
    _deviceSummary.coins = preference.Wallet.StoredBalance();
    _serverVersion = version;
    _serverRecord = std::move(record);
    // The comparison uses the text saved last, not the record in play, which serves only for the
    // summary.
    Decided(Decide(_sync, _fresh, _latestDigest, version, CloudSyncState::Digest(_serverRecord)));
}

void CloudSave::Decided(Decision decision) {
    _decision = decision;
    switch (decision) {
        case Decision::InSync:
            // The content is the same but the version may be newer. Keeping it stops the next
            // comparison from seeing a change on the server.
            Agreed(_serverVersion, _latestDigest);
            _phase = Phase::Idle;
            break;
        case Decision::Upload:
            // Kick uploads nothing while the phase is Fetching, so this has to change before the
            // call below.
            _phase = Phase::Idle;
            // Sent at once, based on the server's version as it is now.
            _sync.known = false;
            _uploadDue = true;
            _uploadAt = std::chrono::steady_clock::now();
            Kick();
            break;
        case Decision::OfferCloud:
        case Decision::Conflict: {
            const char* what = decision == Decision::Conflict
                                   ? "this device and the server both have progress of their own"
                                   : "the server has newer progress";
            // Nobody can answer a question here, and choosing for the player could destroy
            // progress on one side.
            if (!_interactive) {
                engine::Log::Warning(
                    "cloud save: %s (here level %d, %d coins, %d cannons; server level %d, %d "
                    "coins, %d cannons); a run without a window keeps both and uploads nothing",
                    what, _deviceSummary.level, _deviceSummary.coins, _deviceSummary.cannons,
                    _cloudSummary.level, _cloudSummary.coins, _cloudSummary.cannons);
                _phase = Phase::Holding;
                break;
            }
            engine::Log::Info("cloud save: %s; the player chooses at the menu", what);
            _phase = Phase::Asking;
            break;
        }
    }
}

void CloudSave::Uploaded(const engine::HttpClient::Response& response) {
    const int status = response.status;
    if (status == 0 || status == 429 || status >= 500) {
        // Kick cleared the mark when it sent this upload, so it is set again for the retry.
        _uploadDue = true;
        Unreachable(response);
        return;
    }
    _offline = false;
    int64_t version = 0;
    // A 200 without a readable version falls through to the default case and holds, because the
    // next upload would have no version to be based on.
    if (status == 200 && CloudJson::ParseVersionAnswer(response.body, version)) {
        Agreed(version, _sentDigest);
        engine::Log::Info("cloud save: the record reached the server (version %lld)",
                          static_cast<long long>(version));
        // A save made while this one was under way goes next.
        if (_latestDigest != _sentDigest) _uploadDue = true;
        return;
    }
    switch (status) {
        case 401:
            _syncRead = false;
            _uploadDue = true;
            _phase = Phase::Fetching;  // a new player: its record is looked at first
            _server.TokenRefused(_server.Token());
            return;
        case 409:
            // Another device saved since: its record is looked at before anything is replaced.
            _phase = Phase::Fetching;
            Kick();
            return;
        case 413:
            Hold("the record is larger than the server keeps");
            return;
        case 422:
            Hold("the server refused the record as damaged");
            return;
        // Also reached by a 200 whose body gave no version.
        default: {
            char why[96];
            std::snprintf(why, sizeof why, "the server refused the record (%d)", status);
            Hold(why);
        }
    }
}

// Blocks the caller for up to about `seconds` while the last save goes out. It ends early when
// nothing is left to send, the server cannot be reached, or the phase becomes Holding or Asking.
void CloudSave::Finish(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    // What was saved last goes now, not after the usual wait; an unreachable server gets one
    // more try.
    _uploadAt = std::chrono::steady_clock::now();
    _offline = false;
    // Fetching counts as waiting because its outcome may be an upload. A due upload whose digest
    // is already agreed on does not, since Kick would skip it.
    auto waiting = [this] {
        if (_phase == Phase::Holding || _phase == Phase::Asking) return false;
        return _phase == Phase::Fetching || _uploading ||
               (_uploadDue && !(_sync.known && _latestDigest == _sync.digest));
    };
    // Without a sign-in by the time the server connection has given up, nothing can go.
    while (waiting() && !_offline && !(_server.Offline() && !_server.SignedIn()) &&
           std::chrono::steady_clock::now() < deadline) {
        // The sign-in is pumped along with the requests, since Kick sends nothing without a token.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        _server.Pump();
        engine::HttpClient::Response response;
        while (_http.Poll(response)) Take(response);
        Kick();
    }
    // An upload cut off here may still have reached the server. If the server then returns that
    // same text at the next start, the digests match and Decide answers InSync although the
    // version was never noted.
    _http.Abort();
    if (_phase != Phase::Holding && _phase != Phase::Asking &&
        !(_sync.known && _latestDigest == _sync.digest))
        engine::Log::Info("cloud save: the record is sent at the next start");
}

// Each early return leaves the phase at Asking, so Pump tries again until the moment is right.
void CloudSave::TryAsk() {
    DialogManager* dialogs = GameController::DialogManager.Get();
    ScreenManager* screens = GameController::ScreenManager.Get();
    PlayController* play = screens ? screens->PlayController.Get() : nullptr;
    // Only at the menu, with nothing else on it: never in the middle of a run.
    if (!dialogs || !play || play->GameStatus != PlayController::Game_Status::START) return;
    if (dialogs->GetNumberActiveDialog() > 0) return;
    if (AdsController* ads = GameController::AdsController.Get(); ads && ads->ShowingVideo())
        return;
    DialogCloudSave* dialog = dialogs->DialogCloudSave();
    if (!dialog || dialog->IsOpen()) return;
    // The dialog and what follows depend on the server's answer, which no replay holds: the
    // recording ends with this frame, and the question comes on the next.
    if (engine::ReplaySession* session = engine::ReplaySession::Current();
        session && session->recording()) {
        session->FinishAfterFrame();
        engine::Log::Info(
            "the recording of this session ends with this frame, before the cloud "
            "save's question");
        return;
    }
    dialog->Show(conflict(), _deviceSummary, _cloudSummary);
}

void CloudSave::Choose(Choice choice) {
    // The choice counts once: a second call finds another phase and does nothing.
    if (_phase != Phase::Asking) return;
    if (choice == Choice::Device) {
        engine::Log::Info(
            "cloud save: the player keeps this device's record; it replaces the "
            "server's");
        _phase = Phase::Idle;
        // Kick skips an upload whose digest is already agreed on. If A was agreed at version 5 and
        // the server is now at 6, keeping the device's A must still send it.
        _sync.known = false;
        _uploadDue = true;
        _uploadAt = std::chrono::steady_clock::now();
        Kick();
        return;
    }
    std::string why;
    Preference& preference = Preference::Instance();
    // The replacement comes before any note of agreement. If it fails, the sync state still
    // describes the old record and nothing is uploaded this session.
    if (!preference.ReplaceRecord(_serverRecord, why)) {
        Hold(("the server's record could not replace this device's: " + why).c_str());
        return;
    }
    // What the store holds now is the server's record in this build's words.
    std::string stored;
    engine::KeyValueStore::Current().ReadString(Preference::DATA, stored, kMaxStoredBytes);
    Saved(stored);
    // Saved has just marked an upload as due, but this record came from the server and need not go
    // back.
    _uploadDue = false;
    Agreed(_serverVersion, _latestDigest);
    _phase = Phase::Idle;
    engine::Log::Info("cloud save: the server's record (version %lld) replaced this device's",
                      static_cast<long long>(_serverVersion));
    // Everything that shows the record is built anew from it.
    if (ScreenManager* screens = GameController::ScreenManager.Get())
        screens->OpenStage(ScreenManager::StateGame::PLAY);
}

void CloudSave::Postpone() {
    if (_phase != Phase::Asking) return;
    engine::Log::Info("cloud save: no choice made; both records stay as they are this session");
    // Holding rather than Idle: in Idle the next save would be uploaded over the server's record
    // although the player has not chosen.
    _phase = Phase::Holding;
}

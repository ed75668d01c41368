#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/replay/ReplayReader.h"
#include "engine/replay/ReplayTypes.h"
#include "engine/replay/ReplayWriter.h"

namespace engine {

// A session being recorded or played back, driven by the application's loop.
//
// Recording: Input and the application report what comes in from outside (Note); every frame
// that runs writes its step and those events (FrameRan), and every whole second of game time
// the world's hash. Playback hands the frames back in order (NextFrame) and compares the
// world's hash at the end of each second with the stored one.
class ReplaySession {
  public:
    using Hasher = std::function<uint64_t()>;

    static std::unique_ptr<ReplaySession> Record(const std::string& path,
                                                 const ReplayHeader& header, std::string& why);
    // Recording into memory (a run with no file to write, whose replay is sent elsewhere).
    static std::unique_ptr<ReplaySession> RecordInMemory(const ReplayHeader& header,
                                                         std::string& why);
    static std::unique_ptr<ReplaySession> Play(const std::string& path, std::string& why);
    // The session Input and the application report to (null: none).
    static ReplaySession* Current();
    static void SetCurrent(ReplaySession* session);
    // Notes `event` in the current session when one is recording; nothing otherwise.
    static void NoteInCurrent(const ReplayEvent& event);
    ~ReplaySession();

    // Recording and not ended yet.
    bool recording() const { return _writer != nullptr && !_ended; }
    bool playing() const { return _reader != nullptr; }
    const ReplayHeader& header() const;
    // The state of the world as a number; equal worlds give equal numbers.
    void SetHasher(Hasher hasher) { _hasher = std::move(hasher); }
    uint64_t Hash() const { return _hasher ? _hasher() : 0; }

    // --- Recording ---------------------------------------------------------------------------
    void Note(const ReplayEvent& event);
    // A frame of `stepUnits` ran after the events noted since the last one.
    void FrameRan(uint32_t stepUnits);
    // The session ends: what is noted goes into a last frame that runs nothing, then the
    // closing block.
    void Finish();
    // The session ends once the frame under way has been written: its closing block holds the
    // world as that frame left it, so the replay ends where what follows could not be replayed
    // (an answer from outside that the stream cannot hold). Nothing later is recorded.
    void FinishAfterFrame() { _finishAfterFrame = true; }
    // The replay as Finish would end it now, into `out`, while the recording goes on: a session
    // that may end unseen (a page hidden and never shown again) is sent as far as it went.
    // False when not recording, after a write error, or past `maxBytes`.
    bool Snapshot(std::string& out, std::size_t maxBytes) {
        return recording() && _writer->Snapshot(_pending, Hash(), maxBytes, out);
    }
    uint64_t bytesWritten() const { return _writer ? _writer->bytesWritten() : 0; }
    bool writeFailed() const { return _writer && _writer->failed(); }
    // The replay RecordInMemory kept, once finished (empty before).
    std::string_view recordedBytes() const {
        return _writer ? _writer->memory() : std::string_view();
    }

    // --- Playback ----------------------------------------------------------------------------
    // The next frame, or null after the last.
    const ReplayFrame* NextFrame();
    // After the frame NextFrame gave has run: checks the hash when it ended a second.
    void FramePlayed();
    bool truncated() const { return _reader && _reader->truncated(); }
    size_t framesPlayed() const { return _next; }
    size_t frameCount() const { return _reader ? _reader->frames().size() : 0; }
    size_t secondsChecked() const { return _checked; }
    size_t secondCount() const { return _reader ? _reader->seconds().size() : 0; }
    // The first second whose hash differed, or -1.
    long firstMismatch() const { return _firstMismatch; }
    uint64_t endHash() const { return _reader ? _reader->endHash() : 0; }

  private:
    ReplaySession() = default;

    Hasher _hasher;
    // Recording.
    std::unique_ptr<ReplayWriter> _writer;
    std::vector<ReplayEvent> _pending;
    uint64_t _units = 0;
    uint64_t _seconds = 0;
    bool _finishAfterFrame = false;
    bool _ended = false;
    // Playback.
    std::unique_ptr<ReplayReader> _reader;
    size_t _next = 0;
    size_t _second = 0;
    size_t _checked = 0;
    long _firstMismatch = -1;
};

}  // namespace engine

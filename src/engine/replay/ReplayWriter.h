#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/replay/ReplayBytes.h"
#include "engine/replay/ReplayTypes.h"

namespace engine {

// Writes a session as it goes: the header at once, then one block per second of play (its
// frames, their events and the world's hash at its end), each flushed to the file when it
// ends, so a session killed at any moment reads back up to its last whole second. The buffers
// keep their capacity, so a steady frame allocates nothing.
class ReplayWriter {
  public:
    ReplayWriter();
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Replaces `path` with a new replay holding `header`; false (why says it) when it cannot.
    bool Open(const std::string& path, const ReplayHeader& header, std::string& why);
    // The same into a buffer in memory, read back with memory() once finished.
    bool OpenMemory(const ReplayHeader& header, std::string& why);
    bool isOpen() const { return _file != nullptr; }
    // The whole replay written by OpenMemory, after Finish; empty before or for a file.
    std::string_view memory() const;

    // The frames of the current second, each followed by what came in before it.
    void BeginFrame(uint32_t stepUnits);
    void Event(const ReplayEvent& event);
    // Ends the current second with the world's hash and writes it out.
    void EndSecond(uint64_t hash);
    // Writes what is left and the closing block, then closes the file.
    void Finish(uint64_t hash);
    // The replay as Finish would leave it if `pending` made a last frame that runs nothing and
    // the world's hash were `hash`, into `out`, while the recording goes on unchanged. False
    // when it is closed, has failed, or would be larger than `maxBytes`.
    bool Snapshot(const std::vector<ReplayEvent>& pending, uint64_t hash, std::size_t maxBytes,
                  std::string& out);
    // The first write or flush error (disk full); recording stops at it.
    bool failed() const { return _failed; }
    uint64_t bytesWritten() const { return _written; }

  private:
    void Close();
    bool Start(const std::string& name, const ReplayHeader& header, std::string& why);
    void EndFrame();
    void WriteBlock(uint8_t type, const ReplayByteWriter& payload);
    // Writes `bytes` out (nothing after the first failure).
    void Put(const ReplayByteWriter& bytes);
    void Position(int32_t x, int32_t y);

    std::FILE* _file = nullptr;
    std::string _path;             // the file's, empty in memory
    std::string* _sink = nullptr;  // while set, blocks go here instead (Snapshot)
    char* _memory = nullptr;       // open_memstream's buffer
    size_t _memorySize = 0;
    bool _failed = false;
    bool _inFrame = false;
    uint64_t _written = 0;
    uint64_t _second = 0;
    uint64_t _framesInBlock = 0;
    uint32_t _lastStep = 0;
    int32_t _lastX = 0, _lastY = 0;
    ReplayByteWriter _frames;       // the current second's frames
    ReplayByteWriter _block;        // one block's payload
    ReplayByteWriter _head, _tail;  // a block's type and length, and its checksum
};

}  // namespace engine

#include "engine/replay/ReplayWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/replay/ReplayFormat.h"
#include "engine/util/RegularFile.h"
#include "engine/util/SafeFile.h"

namespace engine {
namespace {
constexpr uint8_t kEndOfFrame = 0;
}  // namespace

ReplayWriter::ReplayWriter() {
    _frames.Reserve(16 << 10);
    _block.Reserve(16 << 10);
}

ReplayWriter::~ReplayWriter() {
    if (_file) std::fclose(_file);
    std::free(_memory);
}

bool ReplayWriter::Open(const std::string& path, const ReplayHeader& header, std::string& why) {
    Close();
    // Never through a pipe or a device put in the file's place.
    _file = SafeFile::OpenStreamForWriting(path, why);
    if (!_file) return false;
    _path = path;
    return Start("'" + path + "'", header, why);
}

bool ReplayWriter::OpenMemory(const ReplayHeader& header, std::string& why) {
    Close();
    _path.clear();
    _file = open_memstream(&_memory, &_memorySize);
    if (!_file) {
        why = std::string("cannot keep a replay in memory: ") + std::strerror(errno);
        return false;
    }
    return Start("the replay in memory", header, why);
}

void ReplayWriter::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
    std::free(_memory);
    _memory = nullptr;
    _memorySize = 0;
}

std::string_view ReplayWriter::memory() const {
    return _file || !_memory ? std::string_view() : std::string_view(_memory, _memorySize);
}

bool ReplayWriter::Start(const std::string& name, const ReplayHeader& header, std::string& why) {
    _failed = false;
    _written = 0;
    ReplayByteWriter start;
    start.Append(ReplayFormat::kMagic, sizeof ReplayFormat::kMagic);
    start.Varint(ReplayFormat::kVersion);
    Put(start);

    ReplayByteWriter payload;
    payload.Text(header.buildId);
    payload.Fixed64(header.seed);
    payload.Signed(header.clockStartTicks);
    payload.Varint(static_cast<uint32_t>(header.width));
    payload.Varint(static_cast<uint32_t>(header.height));
    payload.Varint(header.files.size());
    for (const auto& [name, text] : header.files) {
        payload.Text(name);
        payload.Text(text);
    }
    WriteBlock(ReplayFormat::kHeaderBlock, payload);
    _second = 0;
    _framesInBlock = 0;
    _frames.Clear();
    _inFrame = false;
    if (_failed) {
        why = "cannot write " + name + ": " + std::strerror(errno);
        std::fclose(_file);
        _file = nullptr;
        return false;
    }
    return true;
}

void ReplayWriter::BeginFrame(uint32_t stepUnits) {
    if (!_file) return;
    EndFrame();
    if (_framesInBlock == 0) {
        // Each second decodes on its own: the deltas start again.
        _lastStep = 0;
        _lastX = _lastY = 0;
    }
    _frames.Signed(static_cast<int64_t>(stepUnits) - static_cast<int64_t>(_lastStep));
    _lastStep = stepUnits;
    ++_framesInBlock;
    _inFrame = true;
}

void ReplayWriter::EndFrame() {
    if (!_inFrame) return;
    _frames.Byte(kEndOfFrame);
    _inFrame = false;
}

void ReplayWriter::Position(int32_t x, int32_t y) {
    _frames.Signed(static_cast<int64_t>(x) - _lastX);
    _frames.Signed(static_cast<int64_t>(y) - _lastY);
    _lastX = x;
    _lastY = y;
}

void ReplayWriter::Event(const ReplayEvent& e) {
    if (!_file || !_inFrame) return;
    _frames.Byte(static_cast<uint8_t>(e.kind));
    switch (e.kind) {
        case ReplayEventKind::PointerDown:
        case ReplayEventKind::PointerMove:
        case ReplayEventKind::PointerUp:
            _frames.Byte(e.code);
            _frames.Signed(e.value);
            Position(e.x, e.y);
            break;
        case ReplayEventKind::PointerCancel:
            _frames.Byte(e.code);
            _frames.Signed(e.value);
            break;
        case ReplayEventKind::MouseMove:
            Position(e.x, e.y);
            break;
        case ReplayEventKind::MouseButton:
            _frames.Byte(e.code);
            _frames.Byte(e.down ? 1 : 0);
            Position(e.x, e.y);
            break;
        case ReplayEventKind::Key:
            _frames.Byte(e.code);
            _frames.Byte(e.down ? 1 : 0);
            break;
        case ReplayEventKind::Background:
            _frames.Byte(e.down ? 1 : 0);
            break;
        case ReplayEventKind::Resize:
            _frames.Varint(static_cast<uint32_t>(e.x));
            _frames.Varint(static_cast<uint32_t>(e.y));
            break;
        case ReplayEventKind::ClockJump:
            _frames.Signed(e.value);
            break;
        case ReplayEventKind::Outcome:
            _frames.Byte(e.code);
            _frames.Signed(e.value);
            break;
        case ReplayEventKind::Quit:
        case ReplayEventKind::InputFrame:
            break;
    }
}

void ReplayWriter::EndSecond(uint64_t hash) {
    if (!_file) return;
    EndFrame();
    ReplayByteWriter& payload = _block;
    payload.Clear();
    payload.Varint(_second);
    payload.Varint(_framesInBlock);
    payload.Append(_frames.bytes().data(), _frames.size());
    payload.Fixed64(hash);
    WriteBlock(ReplayFormat::kSecondBlock, payload);
    ++_second;
    _framesInBlock = 0;
    _frames.Clear();
}

void ReplayWriter::Finish(uint64_t hash) {
    if (!_file) return;
    if (_framesInBlock > 0) EndSecond(hash);
    ReplayByteWriter payload;
    payload.Varint(_second);
    payload.Fixed64(hash);
    WriteBlock(ReplayFormat::kEndBlock, payload);
    if (std::fclose(_file) != 0) _failed = true;
    _file = nullptr;
}

bool ReplayWriter::Snapshot(const std::vector<ReplayEvent>& pending, uint64_t hash,
                            std::size_t maxBytes, std::string& out) {
    out.clear();
    if (!_file || _failed || std::fflush(_file) != 0) return false;
    if (!_path.empty()) {
        if (RegularFile::Read(_path, out, maxBytes, RegularFile::Links::Refuse).status !=
            RegularFile::Status::Read)
            return false;
    } else {
        if (_memorySize > maxBytes) return false;
        out.assign(_memory, _memorySize);
    }
    // What Finish would add now, into `out`; then the state as it was, for the frames to come.
    const ReplayByteWriter frames = _frames;
    const bool inFrame = _inFrame;
    const uint64_t written = _written, second = _second, framesInBlock = _framesInBlock;
    const uint32_t lastStep = _lastStep;
    const int32_t lastX = _lastX, lastY = _lastY;
    _sink = &out;
    if (!pending.empty()) {
        BeginFrame(0);
        for (const ReplayEvent& e : pending) Event(e);
    }
    if (_framesInBlock > 0) EndSecond(hash);
    ReplayByteWriter payload;
    payload.Varint(_second);
    payload.Fixed64(hash);
    WriteBlock(ReplayFormat::kEndBlock, payload);
    _sink = nullptr;
    _frames = frames;
    _inFrame = inFrame;
    _written = written;
    _second = second;
    _framesInBlock = framesInBlock;
    _lastStep = lastStep;
    _lastX = lastX;
    _lastY = lastY;
    return out.size() <= maxBytes;
}

void ReplayWriter::Put(const ReplayByteWriter& bytes) {
    if (_sink) {
        _sink->append(reinterpret_cast<const char*>(bytes.bytes().data()), bytes.size());
        return;
    }
    if (!_file || _failed) return;
    if (std::fwrite(bytes.bytes().data(), 1, bytes.size(), _file) != bytes.size()) _failed = true;
    _written += bytes.size();
}

void ReplayWriter::WriteBlock(uint8_t type, const ReplayByteWriter& payload) {
    _head.Clear();
    _head.Byte(type);
    _head.Varint(payload.size());
    const uint32_t crc = ReplayBytes::Crc32(payload.bytes().data(), payload.size(),
                                            ReplayBytes::Crc32(_head.bytes().data(), _head.size()));
    _tail.Clear();
    _tail.Fixed32(crc);
    Put(_head);
    Put(payload);
    Put(_tail);
    if (!_sink && _file && !_failed && std::fflush(_file) != 0) _failed = true;
}

}  // namespace engine

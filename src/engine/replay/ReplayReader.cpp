#include "engine/replay/ReplayReader.h"

#include <cstring>

#include "engine/replay/ReplayBytes.h"
#include "engine/replay/ReplayFormat.h"
#include "engine/util/Clock.h"
#include "engine/util/RegularFile.h"

namespace engine {
namespace {

constexpr uint8_t kEndOfFrame = 0;
constexpr uint8_t kLastKind = static_cast<uint8_t>(ReplayEventKind::InputFrame);
constexpr int64_t kMaxPosition = 1 << 24;  // quarter pixels: four million pixels

std::string At(size_t offset) { return " at byte " + std::to_string(offset); }

int64_t Bounded(int64_t ticks) {
    constexpr int64_t bound = ReplayReader::ClockCourse::kClockBound;
    return ticks < -bound ? -bound : ticks > bound ? bound : ticks;
}

// A frame step's units as clock ticks (10^7 a second over 15360 units a second).
int64_t UnitsToTicks(int64_t units) { return units / 24 * 15625 + units % 24 * 15625 / 24; }

}  // namespace

bool ReplayReader::Open(const std::string& path, std::string& why) {
    // Regular files only, opened without blocking (a pipe named here must not hang the game).
    std::string bytes;
    const RegularFile::Result file = RegularFile::Read(path, bytes, ReplayFormat::kMaxFileBytes);
    switch (file.status) {
        case RegularFile::Status::Read:
            break;
        case RegularFile::Status::Absent:
            why = "cannot read '" + path + "': there is no such file";
            return false;
        case RegularFile::Status::NotRegular:
            why = "'" + path + "' is not a regular file (it is " + file.reason + ")";
            return false;
        case RegularFile::Status::TooLarge:
            why = "'" + path + "' is larger than " +
                  std::to_string(ReplayFormat::kMaxFileBytes >> 20) + " MB, too large for a replay";
            return false;
        case RegularFile::Status::Failed:
            why = "cannot read '" + path + "': " + file.reason;
            return false;
    }
    if (!Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why)) {
        why = "'" + path + "' " + why;
        return false;
    }
    return true;
}

bool ReplayReader::Read(const uint8_t* data, size_t size, std::string& why) {
    _keepFrames = true;
    return ReadAll(data, size, why);
}

bool ReplayReader::Scan(const uint8_t* data, size_t size, std::string& why) {
    _keepFrames = false;
    const bool read = ReadAll(data, size, why);
    _keepFrames = true;
    return read;
}

void ReplayReader::MoveClock(int64_t ticks) {
    // Both within the bound, so the sum cannot overflow.
    _clock.endTicks = Bounded(_clock.endTicks + Bounded(ticks));
    if (_clock.endTicks > _clock.peakTicks) _clock.peakTicks = _clock.endTicks;
    if (_clock.peakTicks - _clock.endTicks > _clock.fallTicks)
        _clock.fallTicks = _clock.peakTicks - _clock.endTicks;
    if (Clock::DayOf(_clock.endTicks) < Clock::DayOf(_clock.peakTicks)) _clock.fellADay = true;
}

bool ReplayReader::ReadAll(const uint8_t* data, size_t size, std::string& why) {
    _header = {};
    _frames.clear();
    _seconds.clear();
    _truncated = false;
    _endHash = 0;
    _frameCount = 0;
    _clockUnitsTicks = 0;
    _clock = {};
    if (size > ReplayFormat::kMaxFileBytes) {
        why = "is too large for a replay";
        return false;
    }
    ReplayByteReader file(data, size);
    const uint8_t* magic = file.Take(sizeof ReplayFormat::kMagic);
    if (!magic || std::memcmp(magic, ReplayFormat::kMagic, sizeof ReplayFormat::kMagic) != 0) {
        why = "is not a replay";
        return false;
    }
    const uint64_t version = file.Varint();
    if (file.failed() || version != ReplayFormat::kVersion) {
        why = "is a replay of format " + std::to_string(version) + ", this build reads format " +
              std::to_string(ReplayFormat::kVersion);
        return false;
    }
    bool haveHeader = false;
    bool ended = false;
    while (!file.atEnd()) {
        const size_t blockAt = file.position();
        const uint8_t type = file.Byte();
        const uint64_t length = file.Varint();
        const size_t headSize = file.position() - blockAt;
        if (!file.failed() && length > ReplayFormat::kMaxBlockBytes) {
            why = "is damaged: a block longer than the limit" + At(blockAt);
            return false;
        }
        const uint8_t* payload = file.failed() ? nullptr : file.Take(static_cast<size_t>(length));
        const uint32_t stored = payload ? file.Fixed32() : 0;
        if (file.failed()) {
            // Cut short inside its last block: what came before plays.
            _truncated = true;
            break;
        }
        uint32_t crc = ReplayBytes::Crc32(data + blockAt, headSize);
        crc = ReplayBytes::Crc32(payload, static_cast<size_t>(length), crc);
        if (crc != stored) {
            why = "is damaged: a block's checksum does not match" + At(blockAt);
            return false;
        }
        if (ended) {
            why = "is damaged: data after its closing block" + At(blockAt);
            return false;
        }
        ReplayByteReader block(payload, static_cast<size_t>(length));
        if (!haveHeader) {
            if (type != ReplayFormat::kHeaderBlock) {
                why = "is damaged: it does not start with its header";
                return false;
            }
            _header.buildId = block.Text(256);
            _header.seed = block.Fixed64();
            _header.clockStartTicks = block.Signed();
            const uint64_t width = block.Varint(), height = block.Varint();
            const uint64_t files = block.Varint();
            if (block.failed() || width < 1 || height < 1 || width > 16384 || height > 16384 ||
                files > ReplayFormat::kMaxFiles || _header.clockStartTicks < 0) {
                why = "is damaged: its header does not read";
                return false;
            }
            _clock.startTicks = _clock.endTicks = _clock.peakTicks =
                Bounded(_header.clockStartTicks);
            _header.width = static_cast<int32_t>(width);
            _header.height = static_cast<int32_t>(height);
            for (uint64_t i = 0; i < files && !block.failed(); ++i) {
                std::string name = block.Text(256);
                std::string text = block.Text(ReplayFormat::kMaxTextBytes);
                _header.files.emplace_back(std::move(name), std::move(text));
            }
            if (block.failed() || !block.atEnd()) {
                why = "is damaged: its header does not read";
                return false;
            }
            haveHeader = true;
        } else if (type == ReplayFormat::kSecondBlock) {
            if (!ReadSecond(payload, static_cast<size_t>(length), why)) {
                why += At(blockAt);
                return false;
            }
        } else if (type == ReplayFormat::kEndBlock) {
            const uint64_t seconds = block.Varint();
            _endHash = block.Fixed64();
            if (block.failed() || !block.atEnd() || seconds != _seconds.size()) {
                why = "is damaged: its closing block does not read" + At(blockAt);
                return false;
            }
            ended = true;
        } else {
            why = "is damaged: a block of unknown type " + std::to_string(type) + At(blockAt);
            return false;
        }
    }
    if (!haveHeader) {
        why = "is cut short before its header ends";
        return false;
    }
    if (!ended) _truncated = true;
    return true;
}

bool ReplayReader::ReadSecond(const uint8_t* payload, size_t size, std::string& why) {
    ReplayByteReader r(payload, size);
    const uint64_t index = r.Varint();
    const uint64_t count = r.Varint();
    if (r.failed() || index != _seconds.size() || count == 0 ||
        count > ReplayFormat::kMaxFramesPerBlock) {
        why = "is damaged: a second out of order or of no frames";
        return false;
    }
    Second second;
    second.firstFrame = _frameCount;
    second.frameCount = static_cast<size_t>(count);
    int64_t step = 0, x = 0, y = 0;
    auto position = [&](ReplayEvent& e) {
        x += r.Signed();
        y += r.Signed();
        if (x < -kMaxPosition || x > kMaxPosition || y < -kMaxPosition || y > kMaxPosition) {
            x = y = 0;
            return false;
        }
        e.x = static_cast<int32_t>(x);
        e.y = static_cast<int32_t>(y);
        return true;
    };
    for (uint64_t f = 0; f < count; ++f) {
        ReplayFrame frame;
        uint64_t events = 0;
        step += r.Signed();
        // At most ten seconds a frame: a longer step is not one a session takes.
        if (step < 0 || step > 10 * ReplayFrame::kUnitsPerSecond) {
            why = "is damaged: a frame step out of range";
            return false;
        }
        frame.stepUnits = static_cast<uint32_t>(step);
        for (;;) {
            const uint8_t kind = r.Byte();
            if (r.failed() || kind == kEndOfFrame) break;
            if (kind > kLastKind || events >= ReplayFormat::kMaxEventsPerFrame) {
                why = "is damaged: an event of unknown kind";
                return false;
            }
            ReplayEvent e;
            e.kind = static_cast<ReplayEventKind>(kind);
            bool ok = true;
            switch (e.kind) {
                case ReplayEventKind::PointerDown:
                case ReplayEventKind::PointerMove:
                case ReplayEventKind::PointerUp:
                    e.code = r.Byte();
                    e.value = r.Signed();
                    ok = e.code <= 1 && position(e);
                    break;
                case ReplayEventKind::PointerCancel:
                    e.code = r.Byte();
                    e.value = r.Signed();
                    ok = e.code <= 1;
                    break;
                case ReplayEventKind::MouseMove:
                    ok = position(e);
                    break;
                case ReplayEventKind::MouseButton:
                    e.code = r.Byte();
                    e.down = r.Byte() != 0;
                    ok = e.code < 3 && position(e);
                    break;
                case ReplayEventKind::Key:
                    e.code = r.Byte();
                    e.down = r.Byte() != 0;
                    break;
                case ReplayEventKind::Background:
                    e.down = r.Byte() != 0;
                    break;
                case ReplayEventKind::Resize: {
                    const uint64_t w = r.Varint(), h = r.Varint();
                    ok = w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
                    e.x = static_cast<int32_t>(w);
                    e.y = static_cast<int32_t>(h);
                    break;
                }
                case ReplayEventKind::ClockJump:
                    e.value = r.Signed();
                    if (!r.failed()) {
                        _clock.jumpTicks = Bounded(_clock.jumpTicks + Bounded(e.value));
                        MoveClock(e.value);
                    }
                    break;
                case ReplayEventKind::Outcome:
                    e.code = r.Byte();
                    e.value = r.Signed();
                    break;
                case ReplayEventKind::Quit:
                case ReplayEventKind::InputFrame:
                    break;
            }
            if (!ok || r.failed()) {
                why = "is damaged: an event out of range";
                return false;
            }
            ++events;
            if (_keepFrames) frame.events.push_back(e);
        }
        if (r.failed()) break;
        // The clock moves with the game's time: whole ticks as the units add up.
        _clock.gameUnits += step;
        const int64_t unitsTicks = UnitsToTicks(_clock.gameUnits);
        MoveClock(unitsTicks - _clockUnitsTicks);
        _clockUnitsTicks = unitsTicks;
        ++_frameCount;
        if (_keepFrames) _frames.push_back(std::move(frame));
    }
    second.hash = r.Fixed64();
    if (r.failed() || !r.atEnd()) {
        why = "is damaged: a second does not read";
        if (_keepFrames) _frames.resize(second.firstFrame);
        return false;
    }
    _seconds.push_back(second);
    return true;
}

}  // namespace engine

#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Little building blocks of the replay format: unsigned LEB128 varints, zigzag for signed
// values, length-prefixed text, and the CRC-32 (IEEE) every block carries.
class ReplayBytes {
  public:
    static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
    static constexpr uint64_t ZigZag(int64_t v) {
        return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
    }
    static constexpr int64_t UnZigZag(uint64_t v) {
        return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
    }
};

// Appends to a byte buffer that keeps its capacity between blocks (no allocation once warm).
class ReplayByteWriter {
  public:
    void Clear() { _bytes.clear(); }
    void Reserve(size_t bytes) { _bytes.reserve(bytes); }
    void Byte(uint8_t b) { _bytes.push_back(b); }
    void Varint(uint64_t v);
    void Signed(int64_t v) { Varint(ReplayBytes::ZigZag(v)); }
    void Fixed64(uint64_t v);
    void Fixed32(uint32_t v);
    void Text(std::string_view text);
    void Append(const uint8_t* data, size_t size) {
        _bytes.insert(_bytes.end(), data, data + size);
    }
    const std::vector<uint8_t>& bytes() const { return _bytes; }
    size_t size() const { return _bytes.size(); }

  private:
    std::vector<uint8_t> _bytes;
};

// Reads what ReplayByteWriter wrote from a span it does not own. Every read is bounds-checked:
// past the end, or a varint longer than ten bytes, sets failed() and returns zeros from then
// on, so a parser can read on and check once.
class ReplayByteReader {
  public:
    ReplayByteReader(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    uint8_t Byte();
    uint64_t Varint();
    int64_t Signed() { return ReplayBytes::UnZigZag(Varint()); }
    uint64_t Fixed64();
    uint32_t Fixed32();
    // Text of at most `maxBytes` bytes (longer is a failure).
    std::string Text(size_t maxBytes);
    // A view of the next `count` bytes, skipped over; empty (and failed) when fewer remain.
    const uint8_t* Take(size_t count);
    bool failed() const { return _failed; }
    bool atEnd() const { return _at == _size; }
    size_t position() const { return _at; }
    size_t remaining() const { return _size - _at; }

  private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
    bool _failed = false;
};

}  // namespace engine

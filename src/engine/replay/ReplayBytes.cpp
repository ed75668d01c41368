#include "engine/replay/ReplayBytes.h"

#include <array>

namespace engine {
namespace {

std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

}  // namespace

uint32_t ReplayBytes::Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

void ReplayByteWriter::Varint(uint64_t v) {
    while (v >= 0x80) {
        _bytes.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    _bytes.push_back(static_cast<uint8_t>(v));
}

void ReplayByteWriter::Fixed64(uint64_t v) {
    for (int i = 0; i < 8; ++i) _bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ReplayByteWriter::Fixed32(uint32_t v) {
    for (int i = 0; i < 4; ++i) _bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ReplayByteWriter::Text(std::string_view text) {
    Varint(text.size());
    Append(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

uint8_t ReplayByteReader::Byte() {
    if (_failed || _at >= _size) {
        _failed = true;
        return 0;
    }
    return _data[_at++];
}

uint64_t ReplayByteReader::Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const uint8_t b = Byte();
        if (_failed) return 0;
        v |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
    _failed = true;  // more than ten bytes
    return 0;
}

uint64_t ReplayByteReader::Fixed64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(Byte()) << (8 * i);
    return _failed ? 0 : v;
}

uint32_t ReplayByteReader::Fixed32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return _failed ? 0 : v;
}

const uint8_t* ReplayByteReader::Take(size_t count) {
    if (_failed || count > _size - _at) {
        _failed = true;
        return nullptr;
    }
    const uint8_t* at = _data + _at;
    _at += count;
    return at;
}

std::string ReplayByteReader::Text(size_t maxBytes) {
    const uint64_t length = Varint();
    if (_failed || length > maxBytes) {
        _failed = true;
        return {};
    }
    const uint8_t* at = Take(static_cast<size_t>(length));
    return at ? std::string(reinterpret_cast<const char*>(at), static_cast<size_t>(length))
              : std::string();
}

}  // namespace engine

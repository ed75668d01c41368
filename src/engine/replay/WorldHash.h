#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

class World;

// A 64-bit FNV-1a hash, fed value by value; floats by their bits, so that two worlds hash
// alike only when they are alike to the last bit.
class StateHash {
  public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) _h = (_h ^ p[i]) * 0x100000001B3ull;
    }
    void Add(uint64_t v) { Bytes(&v, sizeof v); }
    void Add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Add(std::string_view text) {
        Add(static_cast<uint64_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    uint64_t value() const { return _h; }

  private:
    uint64_t _h = 0xCBF29CE484222325ull;
};

// The world's state for replay checks: the shared random generator, the frame clock, and every
// active object's place, turn and scale.
void HashWorld(const World& world, StateHash& hash);

}  // namespace engine

#pragma once
#include <cstdint>

namespace engine {

// Which targets may have tweens: one bit per hashed target address. A clear bit proves that
// no tween has the target, so asking about the many objects without tweens (every pooled
// object going back to its pool kills its own) skips the scan of every live tween. Bits are
// only ever added between rebuilds; a set bit just means "look".
class TweenTargetFilter {
  public:
    void Clear() {
        for (uint64_t& w : _words) w = 0;
    }
    void Add(const void* target) {
        const uint32_t b = Bit(target);
        _words[b >> 6] |= uint64_t{1} << (b & 63u);
    }
    bool MayHold(const void* target) const {
        const uint32_t b = Bit(target);
        return ((_words[b >> 6] >> (b & 63u)) & 1u) != 0;
    }

  private:
    static constexpr uint32_t kBits = 1024;
    static uint32_t Bit(const void* target) {
        // Objects are at least 16-byte aligned; fold in higher bits so that neighbours
        // from one pool spread over the table.
        const auto a = reinterpret_cast<uintptr_t>(target) >> 4;
        return static_cast<uint32_t>((a ^ (a >> 10) ^ (a >> 20)) & (kBits - 1));
    }
    uint64_t _words[kBits / 64] = {};
};

}  // namespace engine

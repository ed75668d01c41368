#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The secrets the server hands out and how it keeps them: random bytes from the system's
// generator, SHA-256 digests at rest, comparison that takes the same time for every input.
class TokenCrypto {
  public:
    // Lower-case hex of `bytes` random bytes. Throws std::runtime_error when the generator
    // fails (the server then refuses the request rather than hand out a weak secret).
    static std::string RandomHex(std::size_t bytes);
    // A whole number in [0, bound), bound > 0, without modulo bias.
    static std::uint64_t RandomBelow(std::uint64_t bound);
    static std::string Sha256Hex(std::string_view text);
    // True when both hold the same bytes; the time depends only on the lengths.
    static bool ConstantTimeEqual(std::string_view a, std::string_view b);
    static bool IsLowerHex(std::string_view text);
};

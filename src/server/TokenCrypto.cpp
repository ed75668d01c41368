/*
 * Makes random values and SHA-256 digests with OpenSSL, and hands secrets and digests out as
 * lower-case hex. A failure of the generator or the digest throws, so a caller does not go on with
 * unfilled bytes.
 */
#include "server/TokenCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = kDigits[data[i] >> 4];
        out[2 * i + 1] = kDigits[data[i] & 15];
    }
    return out;
}

void Fill(unsigned char* data, std::size_t size) {
    if (RAND_bytes(data, static_cast<int>(size)) != 1)
        throw std::runtime_error("the random generator failed");
}

}  // namespace

std::string TokenCrypto::RandomHex(std::size_t bytes) {
    std::vector<unsigned char> data(bytes);
    Fill(data.data(), data.size());
    return Hex(data.data(), data.size());
}

std::uint64_t TokenCrypto::RandomBelow(std::uint64_t bound) {
    // The largest multiple of bound up to UINT64_MAX. Values from it upwards are drawn again,
    // since they would favour small remainders: for bound 10, only the top six of the 2^64 values.
    // A bound of 0 would divide by zero.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    for (;;) {
        std::uint64_t value = 0;
        Fill(reinterpret_cast<unsigned char*>(&value), sizeof value);
        if (value < limit) return value % bound;
    }
}

std::string TokenCrypto::Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, size);
}

bool TokenCrypto::ConstantTimeEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Looks at the characters only: an empty text passes, so the length is the caller's to check.
bool TokenCrypto::IsLowerHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

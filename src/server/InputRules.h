#pragma once
#include <string>
#include <string_view>

// What the server accepts in a request's fields, beyond their JSON type.
class InputRules {
  public:
    static constexpr std::size_t kMinNameLength = 2;   // code points
    static constexpr std::size_t kMaxNameLength = 20;  // code points
    static constexpr int kLinkCodeLength = 8;
    // No 0/O or 1/I/L, so a code read aloud or copied by hand comes out right.
    static constexpr std::string_view kLinkCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

    // Empty when `name` is acceptable, else why not. A display name is well-formed UTF-8
    // of kMinNameLength to kMaxNameLength code points: letters (any script), digits, spaces
    // between words, "-", "_", "."; no control or format characters, no markup.
    static std::string NameProblem(std::string_view name);
    // Eight characters of kLinkCodeAlphabet; lower case is taken as upper case.
    static bool NormaliseLinkCode(std::string_view code, std::string& normalised);
};

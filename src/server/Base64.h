#pragma once
#include <string>
#include <string_view>

// Standard base64 (RFC 4648, with padding), as replays travel in JSON.
class Base64 {
  public:
    // False for anything but whole, padded base64 of the standard alphabet.
    static bool Decode(std::string_view text, std::string& bytes);
};

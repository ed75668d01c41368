#pragma once
#include <string_view>

namespace engine {

// Addresses the game may hand to the platform's opener: http and https only, so that a
// configured or stored address can never start another application or reach local files.
class WebAddress {
  public:
    // "http://" or "https://" (scheme in any case) followed by a host, with no spaces or
    // control characters anywhere.
    static bool IsAllowed(std::string_view address);
    // Opens an allowed address through the platform; anything else is refused with a log line.
    // False when refused or the platform cannot open it.
    static bool Open(std::string_view address);
};

}  // namespace engine

#include "engine/platform/WebAddress.h"

#include <string>

#include "engine/platform/Application.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool WebAddress::IsAllowed(std::string_view address) {
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else
        return false;
    // A host must follow: not empty, not straight into a path, query or credentials.
    if (rest >= address.size()) return false;
    const char first = address[rest];
    if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '\\') return false;
    }
    return true;
}

bool WebAddress::Open(std::string_view address) {
    if (!IsAllowed(address)) {
        // Shown escaped and cut short: the address may be anything.
        std::string shown;
        for (const char c : address.substr(0, 80)) {
            const auto u = static_cast<unsigned char>(c);
            shown += u < 0x20 || u >= 0x7f ? '?' : c;
        }
        Log::Warning("refused to open '%s': only http and https addresses are opened",
                     shown.c_str());
        return false;
    }
    return Application::OpenURL(std::string(address).c_str());
}

}  // namespace engine

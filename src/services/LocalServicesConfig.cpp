#include "services/LocalServicesConfig.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/util/Log.h"
#include "engine/util/RegularFile.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ParseBool(std::string_view v, bool& out) {
    if (v == "true" || v == "yes" || v == "1") {
        out = true;
        return true;
    }
    if (v == "false" || v == "no" || v == "0") {
        out = false;
        return true;
    }
    return false;
}

// Plain decimal only ("2", "0.25", "60."): no sign, exponent, hex or words, which strtod
// would otherwise take ("0x10" as 16, "inf").
bool ParseSeconds(std::string_view v, float max, float& out) {
    if (v.empty() || v.size() > 16) return false;
    size_t digits = 0, points = 0;
    for (char c : v) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    if (digits == 0 || points > 1) return false;
    std::string text(v);
    char* end = nullptr;
    errno = 0;
    const double n = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(n) || n < 0.0 || n > max)
        return false;
    out = static_cast<float>(n);
    return true;
}

bool ParseSeed(std::string_view v, uint32_t& out) {
    if (v.empty() || v.size() > 10) return false;
    uint64_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    if (n > 0xffffffffu) return false;
    out = static_cast<uint32_t>(n);
    return true;
}

// Identifiers: short, printable, without spaces.
bool ParseId(std::string_view v, std::string& out) {
    if (v.empty() || v.size() > LocalServicesConfig::kMaxTextLength) return false;
    for (char c : v)
        if (c <= ' ' || c > '~') return false;
    out.assign(v);
    return true;
}

// A key as it can be shown in a log line: bytes outside printable ASCII as \xNN, so that an
// invisible one (a stray byte-order mark, say) is seen.
std::string Shown(std::string_view key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (char c : key.substr(0, LocalServicesConfig::kMaxTextLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= ' ' && byte <= '~') {
            shown.push_back(c);
        } else {
            shown += "\\x";
            shown.push_back(kHex[byte >> 4]);
            shown.push_back(kHex[byte & 0xF]);
        }
    }
    return shown;
}

}  // namespace

LocalServicesConfig& LocalServicesConfig::Current() {
    static LocalServicesConfig config;
    return config;
}

namespace {

void Line(std::string& out, const char* key, const std::string& value) {
    out += key;
    out += " = ";
    out += value;
    out += '\n';
}
void Line(std::string& out, const char* key, bool value) {
    Line(out, key, std::string(value ? "true" : "false"));
}
void Line(std::string& out, const char* key, float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.12f", static_cast<double>(value));
    Line(out, key, std::string(text));
}

}  // namespace

std::string LocalServicesConfig::Text() const {
    std::string out;
    Line(out, "application_id", applicationId);
    Line(out, "rewarded_unit_id", rewardedUnitId);
    Line(out, "placement_id", placementId);
    Line(out, "leaderboard_id", leaderboardId);
    Line(out, "request_available", requestAvailable);
    Line(out, "request_load_seconds", requestLoadSeconds);
    Line(out, "request_load_fails", requestLoadFails);
    Line(out, "placement_available", placementAvailable);
    Line(out, "placement_load_seconds", placementLoadSeconds);
    Line(out, "video_seconds", videoSeconds);
    Line(out, "close_after_seconds", closeAfterSeconds);
    Line(out, "choice",
         std::string(choice == Choice::Watch   ? "watch"
                     : choice == Choice::Close ? "close"
                                               : "fail"));
    Line(out, "sign_in_accepted", signInAccepted);
    Line(out, "network_seed", std::to_string(networkSeed));
    return out;
}

bool LocalServicesConfig::ApplyAdsMode(std::string_view mode) {
    if (mode == "ready") {
        requestAvailable = placementAvailable = true;
        requestLoadFails = false;
        choice = Choice::Watch;
    } else if (mode == "none") {
        requestAvailable = placementAvailable = false;
    } else if (mode == "fail") {
        requestAvailable = placementAvailable = true;
        choice = Choice::Fail;
    } else if (mode == "skip") {
        requestAvailable = placementAvailable = true;
        choice = Choice::Close;
    } else {
        return false;
    }
    return true;
}

bool LocalServicesConfig::Parse(std::string_view text, LocalServicesConfig& out,
                                std::string& problem, std::vector<std::string>* notes) {
    out = LocalServicesConfig{};
    if (text.size() > kMaxFileBytes) {
        problem = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    LocalServicesConfig read;
    // The line each key was last set on, to point out a key that is set twice.
    struct Seen {
        std::string key;
        int line;
    };
    std::vector<Seen> seen;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        for (char c : line) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                problem = where + "a control character (not a text file?)";
                return false;
            }
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problem = where + "expected key = value";
            return false;
        }
        const std::string_view key = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        const std::string shownKey = Shown(key);
        bool ok = true;
        const char* wants = "";
        if (key == "application_id" || key == "rewarded_unit_id" || key == "placement_id" ||
            key == "leaderboard_id") {
            std::string& target = key == "application_id"     ? read.applicationId
                                  : key == "rewarded_unit_id" ? read.rewardedUnitId
                                  : key == "placement_id"     ? read.placementId
                                                              : read.leaderboardId;
            ok = ParseId(value, target);
            wants = "an identifier of 1 to 128 printable characters without spaces";
        } else if (key == "request_available" || key == "request_load_fails" ||
                   key == "placement_available" || key == "sign_in_accepted") {
            bool& target = key == "request_available"     ? read.requestAvailable
                           : key == "request_load_fails"  ? read.requestLoadFails
                           : key == "placement_available" ? read.placementAvailable
                                                          : read.signInAccepted;
            ok = ParseBool(value, target);
            wants = "true or false";
        } else if (key == "request_load_seconds" || key == "placement_load_seconds" ||
                   key == "video_seconds" || key == "close_after_seconds") {
            float& target = key == "request_load_seconds"     ? read.requestLoadSeconds
                            : key == "placement_load_seconds" ? read.placementLoadSeconds
                            : key == "video_seconds"          ? read.videoSeconds
                                                              : read.closeAfterSeconds;
            ok = ParseSeconds(value, kMaxSeconds, target);
            wants = "a number of seconds from 0 to 60";
        } else if (key == "choice") {
            wants = "watch, close or fail";
            if (value == "watch")
                read.choice = Choice::Watch;
            else if (value == "close")
                read.choice = Choice::Close;
            else if (value == "fail")
                read.choice = Choice::Fail;
            else
                ok = false;
        } else if (key == "network_seed") {
            ok = ParseSeed(value, read.networkSeed);
            wants = "a whole number from 0 to 4294967295";
        } else {
            problem = where + "unknown key \"" + shownKey + "\"";
            return false;
        }
        if (!ok) {
            problem = where + shownKey + " needs " + wants;
            return false;
        }
        // Only known keys get here, so `seen` holds at most one entry per key.
        bool again = false;
        for (Seen& s : seen) {
            if (s.key != key) continue;
            again = true;
            if (notes)
                notes->push_back(where + shownKey + " is set again (before on line " +
                                 std::to_string(s.line) + "); the value here is used");
            s.line = lineNumber;
        }
        if (!again) seen.push_back({std::string(key), lineNumber});
    }
    out = read;
    return true;
}

void LocalServicesConfig::LoadFolder(const std::string& folder) {
    const std::string path = folder + "/" + std::string(kFileName);
    std::string text;
    const engine::RegularFile::Result file = engine::RegularFile::Read(path, text, kMaxFileBytes);
    std::string problem;
    switch (file.status) {
        case engine::RegularFile::Status::Absent:
            return;
        case engine::RegularFile::Status::NotRegular:
            problem = "it is " + file.reason + ", not a text file";
            break;
        case engine::RegularFile::Status::TooLarge:
            problem = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
            break;
        case engine::RegularFile::Status::Failed:
            problem = "it could not be read: " + file.reason;
            break;
        case engine::RegularFile::Status::Read:
            break;
    }
    LocalServicesConfig read;
    std::vector<std::string> notes;
    if (problem.empty() && Parse(text, read, problem, &notes)) {
        Current() = read;
        for (const std::string& note : notes)
            engine::Log::Warning("Local services settings in %s, %s", path.c_str(), note.c_str());
        engine::Log::Info("Local services settings read from %s", path.c_str());
    } else {
        Current() = LocalServicesConfig{};
        engine::Log::Warning("Local services settings in %s ignored (%s); the defaults are used",
                             path.c_str(), problem.c_str());
    }
}

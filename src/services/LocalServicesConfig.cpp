#include "services/LocalServicesConfig.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/util/Log.h"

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

bool ParseSeconds(std::string_view v, float max, float& out) {
    if (v.empty() || v.size() > 16) return false;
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

}  // namespace

LocalServicesConfig& LocalServicesConfig::Current() {
    static LocalServicesConfig config;
    return config;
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
                                std::string& problem) {
    out = LocalServicesConfig{};
    if (text.size() > kMaxFileBytes) {
        problem = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    LocalServicesConfig read;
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
        const std::string shownKey(key.substr(0, kMaxTextLength));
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
    }
    out = read;
    return true;
}

void LocalServicesConfig::LoadFolder(const std::string& folder) {
    const std::string path = folder + "/" + std::string(kFileName);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kMaxFileBytes)
        text.append(buffer, n);
    std::fclose(file);
    std::string problem;
    LocalServicesConfig read;
    if (Parse(text, read, problem)) {
        Current() = read;
        engine::Log::Info("Local services settings read from %s", path.c_str());
    } else {
        Current() = LocalServicesConfig{};
        engine::Log::Warning("Local services settings in %s ignored (%s); the defaults are used",
                             path.c_str(), problem.c_str());
    }
}

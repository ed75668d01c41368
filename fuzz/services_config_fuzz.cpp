// libFuzzer target for the local services settings file: any text must parse without
// crashing or hanging; what is accepted holds only values the services can use, a leading
// byte-order mark changes nothing, and a rejected text leaves the defaults.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "services/LocalServicesConfig.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckSeconds(float s) {
    Check(std::isfinite(s) && s >= 0.f && s <= LocalServicesConfig::kMaxSeconds);
}

void CheckId(const std::string& id) {
    Check(!id.empty() && id.size() <= LocalServicesConfig::kMaxTextLength);
    for (char c : id) Check(c > ' ' && c <= '~');
}

bool Same(const LocalServicesConfig& a, const LocalServicesConfig& b) {
    return a.applicationId == b.applicationId && a.rewardedUnitId == b.rewardedUnitId &&
           a.placementId == b.placementId && a.leaderboardId == b.leaderboardId &&
           a.requestAvailable == b.requestAvailable && a.requestLoadFails == b.requestLoadFails &&
           a.placementAvailable == b.placementAvailable &&
           a.requestLoadSeconds == b.requestLoadSeconds &&
           a.placementLoadSeconds == b.placementLoadSeconds && a.videoSeconds == b.videoSeconds &&
           a.closeAfterSeconds == b.closeAfterSeconds && a.choice == b.choice &&
           a.signInAccepted == b.signInAccepted && a.networkSeed == b.networkSeed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LocalServicesConfig read;
    std::string problem;
    std::vector<std::string> notes;
    const bool accepted = LocalServicesConfig::Parse(text, read, problem, &notes);
    if (!accepted) {
        Check(!problem.empty());
        Check(Same(read, LocalServicesConfig{}));
    } else {
        CheckId(read.applicationId);
        CheckId(read.rewardedUnitId);
        CheckId(read.placementId);
        CheckId(read.leaderboardId);
        CheckSeconds(read.requestLoadSeconds);
        CheckSeconds(read.placementLoadSeconds);
        CheckSeconds(read.videoSeconds);
        CheckSeconds(read.closeAfterSeconds);
    }

    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark ||
        text.size() + kByteOrderMark.size() > LocalServicesConfig::kMaxFileBytes)
        return 0;
    LocalServicesConfig marked;
    std::string markedProblem;
    std::vector<std::string> markedNotes;
    Check(LocalServicesConfig::Parse(std::string(kByteOrderMark) + std::string(text), marked,
                                     markedProblem, &markedNotes) == accepted);
    Check(Same(marked, read) && markedProblem == problem && markedNotes == notes);
    return 0;
}

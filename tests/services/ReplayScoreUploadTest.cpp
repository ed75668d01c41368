#include <gtest/gtest.h>

#include <string>

#include "services/ReplayScoreUpload.h"

namespace {

// The server's answers about a replay are read as whole JSON: a claim is found by its id alone
// (not by text that looks like it), however the answer is spaced, and anything malformed
// reads as nothing.
TEST(ReplayScoreUpload, ReadsTheClaimAnswersAsJsonAndNothingFromMalformedOnes) {
    EXPECT_EQ(ReplayScoreUpload::ClaimOf(R"({"claim":42,"status":"pending"})"), "42");
    EXPECT_EQ(ReplayScoreUpload::StatusOf(R"({"claim":42,"status":"pending"})"), "pending");
    for (const char* bad : {R"({"claim":"42"})", R"({"claim":42)", R"({"claim":-3})",
                            R"({"claim":12345678901234567})", R"([{"claim":42}])", ""})
        EXPECT_EQ(ReplayScoreUpload::ClaimOf(bad), "") << bad;
    EXPECT_EQ(ReplayScoreUpload::StatusOf(R"({"status":"pending")"), "");

    const std::string claims = R"({"claims": [
        {"claim": 71, "status": "unverified", "reason": "claim 7: line\nbreak \u00e9"},
        {"claim": 7, "status": "verified"}]})";
    struct Case {
        const char* claim;
        bool listed;
        const char* status;
        const char* reason;
    };
    for (const Case& c :
         {Case{"7", true, "verified", ""}, Case{"71", true, "unverified", "claim 7: line break é"},
          Case{"1", false, "", ""}}) {
        std::string status, reason;
        EXPECT_EQ(ReplayScoreUpload::ClaimOutcome(claims, c.claim, status, reason), c.listed)
            << c.claim;
        EXPECT_EQ(status, c.status) << c.claim;
        EXPECT_EQ(reason, c.reason) << c.claim;
    }
    std::string status, reason;
    EXPECT_FALSE(ReplayScoreUpload::ClaimOutcome(R"({"claims": [{"claim": 7, "status": )", "7",
                                                 status, reason));
}

}  // namespace

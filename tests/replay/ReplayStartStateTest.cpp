/*
 * Feeds pairs of build names to ReplayStartState::PlaysAlike and checks the answer for each pair:
 * one name on both sides plays alike, and so does one commit recorded on wasm and played natively,
 * or the other way round.
 */
#include <gtest/gtest.h>

#include "replay/ReplayStartState.h"

// Which builds' replays another build plays back as they were recorded.
TEST(ReplayStartStateTest, OnlyTheSameBuildOrThePageAndANativeBuildOfOneCommitPlayAlike) {
    struct Case {
        const char* recordedBy;
        const char* player;
        bool alike;
    };
    // Equal text before the dash is not enough: it has to be a commit, so "unknown" and an empty
    // one are refused even with wasm on one side.
    const Case cases[] = {
        {"0123456789ab-x86_64", "0123456789ab-x86_64", true},
        {"0123456789ab-wasm", "0123456789ab-x86_64", true},
        {"0123456789ab-x86_64", "0123456789ab-wasm", true},
        {"0123456789ab-wasm", "ba9876543210-x86_64", false},     // another commit
        {"0123456789ab-aarch64", "0123456789ab-x86_64", false},  // two native platforms
        {"unknown-wasm", "unknown-x86_64", false},               // no commit to compare
        {"-wasm", "-x86_64", false},
        {"0123456789ab", "0123456789ab-x86_64", false},
        {"", "0123456789ab-x86_64", false},
        {"0123456789ab-wasm-x86_64", "0123456789ab-x86_64", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplayStartState::PlaysAlike(c.recordedBy, c.player), c.alike)
            << c.recordedBy << " played by " << c.player;
}

// Display names and link codes as typed by players, and bytes that only look like text.
#include <gtest/gtest.h>

#include "server/InputRules.h"

TEST(InputRules, DisplayNames) {
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {
        {"Ace", true},
        {"Zoë_2-b.c", true},
        {"Ωμέγα Λ", true},
        {"李小龍", true},
        {"ab", true},
        {"abcdefghijklmnopqrst", true},    // 20
        {"abcdefghijklmnopqrstu", false},  // 21
        {"a", false},
        {"", false},
        {" Ace", false},
        {"Ace ", false},
        {"A  ce", false},
        {"a\tb", false},
        {"a\nb", false},
        {"a<b", false},
        {"a\"b", false},
        {"a'b", false},
        {"a\xc3", false},              // cut short
        {"a\xc0\xaf", false},          // overlong "/"
        {"a\xed\xa0\x80", false},      // a surrogate
        {"a\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"a\xe2\x80\x8b"
         "b",
         false},  // zero-width space
        {"a\xef\xbb\xbf"
         "b",
         false},  // byte-order mark
        {"a\xc2\xa0"
         "b",
         false},                    // no-break space
        {"ab\xef\xa3\xbf", false},  // private use
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputRules::NameProblem(c.name).empty(), c.accepted) << '"' << c.name << '"';
}

TEST(InputRules, LinkCodes) {
    std::string code;
    EXPECT_TRUE(InputRules::NormaliseLinkCode("abcd2345", code));
    EXPECT_EQ(code, "ABCD2345");
    for (const char* bad : {"ABCD234", "ABCD23456", "ABCD2340", "ABCDO345", "ABC 2345", "ABCD-345"})
        EXPECT_FALSE(InputRules::NormaliseLinkCode(bad, code)) << bad;
}

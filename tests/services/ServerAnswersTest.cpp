// The game server's answers come from outside the program: the reader refuses what is not JSON
// (or is too deep, too big, not UTF-8), and the board, achievement and link readers keep only
// well-formed entries and names a row can draw.
#include <gtest/gtest.h>

#include <string>

#include "services/JsonReader.h"
#include "services/ServerAnswers.h"

namespace {

TEST(JsonReader, RefusesWhatIsNotOneWholeValue) {
    // Nine levels are one too many, as the next test reads eight. This text stays out of the list
    // below because the wording of its problem is checked too.
    const std::string deep = std::string(9, '[') + std::string(9, ']');
    // Besides broken structure, these cover numbers that JSON does not allow (a leading zero,
    // nothing after the point or the e), raw control characters and unknown escapes in strings,
    // bytes that are not valid UTF-8, and anything but blanks after the value.
    const char* cases[] = {
        "",
        "{",
        "{\"a\": 1,}",
        "[1 2]",
        "{\"a\" 1}",
        "{a: 1}",
        "01",
        "1.",
        "1e",
        "-",
        "tru",
        "\"open",
        "\"tab\tinside\"",
        "\"\\x\"",
        "\"\\ud800\"",           // a lone high surrogate
        "\"\\udc00\"",           // a lone low surrogate
        "\"\xc3\"",              // a cut sequence
        "\"\xc0\xaf\"",          // an overlong '/'
        "\"\xed\xa0\x80\"",      // a surrogate in UTF-8
        "\"\xf4\x90\x80\x80\"",  // past U+10FFFF
        "{} {}",
        "{}\x01",
    };
    for (const char* text : cases) {
        JsonReader::Value value;
        std::string problem;
        EXPECT_FALSE(JsonReader::Parse(text, value, problem)) << text;
        EXPECT_FALSE(problem.empty()) << text;
        // A failed parse leaves Null and no half-read value, so a caller cannot go on with part of
        // an answer.
        EXPECT_EQ(value.kind, JsonReader::Kind::Null);
    }
    JsonReader::Value value;
    std::string problem;
    EXPECT_FALSE(JsonReader::Parse(deep, value, problem));
    EXPECT_NE(problem.find("deep"), std::string::npos);
    std::string elements = "[";
    // Builds [1,1,...,1] with 5000 elements. It is flat, so the limit on the count must stop it
    // and not the one on depth.
    for (int i = 0; i < 5000; ++i) elements += i ? ",1" : "1";
    elements += "]";
    EXPECT_FALSE(JsonReader::Parse(elements, value, problem));
    EXPECT_NE(problem.find("many"), std::string::npos);
}

TEST(JsonReader, ReadsIntegersStringsAndNesting) {
    JsonReader::Value value;
    std::string problem;
    ASSERT_TRUE(JsonReader::Parse(
        " {\"n\": -9223372036854775808, \"big\": 9223372036854775808, \"f\": 5.5, \"e\": 1e3,"
        " \"s\": \"a\\\"\\u00e9\\ud83d\\ude00\xe2\x82\xac\", \"t\": [true, false, null],"
        " \"n\": 7} ",
        value, problem))
        << problem;
    ASSERT_TRUE(value.IsObject());
    EXPECT_TRUE(value.Find("n")->IsInteger());
    // The first "n" holds the smallest 64-bit integer, but the later 7 replaces it, which is why
    // that number is parsed alone further down.
    EXPECT_EQ(value.Find("n")->integer, 7);  // the last of a repeated name
    // 9223372036854775808 is one more than a signed 64-bit integer holds. It is still a valid
    // number, so the parse succeeds and just does not call it an integer. The same goes for 1e3,
    // whole in value but written with an exponent.
    EXPECT_FALSE(value.Find("big")->IsInteger());
    EXPECT_FALSE(value.Find("f")->IsInteger());
    EXPECT_FALSE(value.Find("e")->IsInteger());
    EXPECT_EQ(value.Find("s")->text, "a\"\xc3\xa9\xf0\x9f\x98\x80\xe2\x82\xac");
    ASSERT_EQ(value.Find("t")->items.size(), 3u);
    EXPECT_TRUE(value.Find("t")->items[0].boolean);
    EXPECT_EQ(value.Find("missing"), nullptr);
    ASSERT_TRUE(JsonReader::Parse("-9223372036854775808", value, problem));
    EXPECT_EQ(value.integer, INT64_MIN);
    const std::string eight = std::string(8, '[') + std::string(8, ']');
    EXPECT_TRUE(JsonReader::Parse(eight, value, problem)) << problem;
}

TEST(ServerAnswers, BoardKeepsWellFormedEntriesUpToItsCaps) {
    std::string entries;
    // Makes P1 with value 99, P2 with 98 and so on up to P14. The cap keeps the head of the list,
    // so P1 has to stay first.
    for (int i = 1; i <= 14; ++i)
        entries += (i > 1 ? "," : "") + std::string("{\"rank\":") + std::to_string(i) +
                   ",\"name\":\"P" + std::to_string(i) + "\",\"value\":" + std::to_string(100 - i) +
                   "}";
    const std::string json =
        R"({"entries": [)" + entries + R"(], "player": {"rank": 3, "name": "Me", "value": 97},
        "around": [{"rank": 1, "name": "a", "value": 9}, {"rank": 2, "name": "b", "value": 8},
        {"rank": 3, "name": "Me", "value": 7, "me": true}, {"rank": 4, "name": "d", "value": 6},
        {"rank": 5, "name": "e", "value": 5}, {"rank": 6, "name": "f", "value": 4}]})";
    ServerAnswers::BoardPage page;
    std::string problem;
    ASSERT_TRUE(ServerAnswers::ParseBoard(json, page, problem)) << problem;
    EXPECT_EQ(page.top.size(), ServerAnswers::kMaxTopEntries);
    EXPECT_EQ(page.top[0].name, "P1");
    EXPECT_EQ(page.top[0].value, 99);
    ASSERT_TRUE(page.hasPlayer);
    EXPECT_EQ(page.player.rank, 3);
    // The player's object has no "me" in the JSON. The reader sets the flag itself, because that
    // entry is the player by its place.
    EXPECT_TRUE(page.player.me);
    // Six neighbours are sent and the surplus is cut from the end, so Me stays at index 2. In this
    // list the flag comes from the JSON, and an entry without it reads as false.
    ASSERT_EQ(page.around.size(), ServerAnswers::kMaxAroundEntries);
    EXPECT_TRUE(page.around[2].me);
    EXPECT_FALSE(page.around[1].me);
}

TEST(ServerAnswers, BoardDropsDamagedEntriesAndRefusesWhatIsNoBoard) {
    struct Case {
        const char* json;
        bool read;
        std::size_t top;
        bool player;
    };
    // A bad entry costs only itself, while a wrong frame costs the whole board. Of the long list
    // just A and H remain: the others have a rank or value out of range, a field of the wrong type
    // or missing, or are no object. A damaged player leaves a readable board without a player.
    // With "entries" missing or no array, or the text cut short, nothing is read.
    const Case cases[] = {
        {R"({"entries": []})", true, 0, false},
        {R"({"entries": [{"rank": 1, "name": "A", "value": 3}, 7, "x", null,
            {"rank": 0, "name": "B", "value": 3}, {"rank": 1, "name": 5, "value": 3},
            {"rank": 1, "name": "C", "value": -1}, {"rank": 1, "name": "D", "value": 2147483648},
            {"rank": 1.5, "name": "E", "value": 3}, {"rank": "1", "name": "F", "value": 3},
            {"name": "G", "value": 3}, {"rank": 2, "name": "H", "value": 1}]})",
         true, 2, false},
        {R"({"entries": [], "player": {"rank": 1, "name": "Me"}, "around": []})", true, 0, false},
        {R"({"entries": [], "player": 5})", true, 0, false},
        {R"({"entries": [], "around": [{"rank": 1, "name": "x", "value": 1}]})", true, 0, false},
        {R"({"entries": {}})", false, 0, false},
        {R"({"board": "best_level"})", false, 0, false},
        {R"([{"rank": 1, "name": "A", "value": 3}])", false, 0, false},
        {R"(<html>502 Bad Gateway</html>)", false, 0, false},
        {R"({"entries": [{"rank": 1, "name": "A", "value": 3}])", false, 0, false},
    };
    for (const Case& c : cases) {
        ServerAnswers::BoardPage page;
        std::string problem;
        EXPECT_EQ(ServerAnswers::ParseBoard(c.json, page, problem), c.read) << c.json;
        EXPECT_EQ(page.top.size(), c.top) << c.json;
        EXPECT_EQ(page.hasPlayer, c.player) << c.json;
        if (!c.read) {
            EXPECT_FALSE(problem.empty()) << c.json;
        }
    }
}

TEST(ServerAnswers, NamesAreCutToWhatARowCanDraw) {
    // Tells which code points the font can draw. This one has no glyphs from U+0370 to U+03FF, the
    // Greek letters.
    const auto noGreek = [](uint32_t cp) { return cp < 0x370 || cp > 0x3FF; };
    struct Case {
        std::string name;
        std::string shown;
    };
    // What cannot be drawn is taken out, spaces left at the ends go too, and 20 characters at most
    // remain. "Αθηνά Bo" first loses its Greek letters, and then the space in front of "Bo". Only
    // the escape byte of a terminal sequence is removed, so its "[31m" stays as plain text. A name
    // with nothing left shows as "?", so no row is blank.
    const Case cases[] = {
        {"Marta K.", "Marta K."},
        {"Zoë", "Zoë"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"ëëëëëëëëëëëëëëëëëëëëëë", "ëëëëëëëëëëëëëëëëëëëë"},  // characters, not bytes
        {"<b>bold</b>", "bbold/b"},
        {"a\x07\x1b[31mb", "a[31mb"},
        {"x\xe2\x80\xaey\xe2\x80\x8bz", "xyz"},  // direction override, zero width space
        {"Αθηνά Bo", "Bo"},                      // letters the font lacks
        {"\xff\xfe ok", "ok"},                   // damaged bytes
        {"", "?"},
        {"   ", "?"},
        {"\xce\x91\xce\x92", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerAnswers::ShownName(c.name, noGreek), c.shown) << c.name;
    // Without a font check no letter counts as missing, so the Greek name comes back whole.
    EXPECT_EQ(ServerAnswers::ShownName("Αθηνά", nullptr), "Αθηνά");
}

TEST(ServerAnswers, AchievementsKeepWellFormedItems) {
    std::vector<ServerAnswers::AchievementState> list;
    std::string problem;
    // Five of the eight items are dropped: progress 101 is over 100, one id is empty, one is
    // missing, one is a number, and the 3 is no object. A missing title or date does not cost an
    // item its place.
    ASSERT_TRUE(ServerAnswers::ParseAchievements(R"({"achievements": [
        {"id": "clear_level_1", "title": "First Steps", "progress": 100, "unlocked": true,
         "unlocked_at": 1798761600},
        {"id": "reach_level_5", "progress": 40, "unlocked": false},
        {"id": "bad_progress", "progress": 101}, {"id": "", "progress": 1}, {"progress": 1},
        {"id": 5, "progress": 1}, 3, {"id": "unlocked_no_date", "progress": 100}]})",
                                                 list, problem))
        << problem;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].unlocked);
    EXPECT_EQ(list[0].unlockedAt, 1798761600);
    EXPECT_FALSE(list[1].unlocked);
    EXPECT_EQ(list[1].progress, 40);
    // This item has no "unlocked" field, so its progress of 100 is what unlocks it. The time stays
    // 0 when none is given.
    EXPECT_TRUE(list[2].unlocked);
    EXPECT_EQ(list[2].unlockedAt, 0);
    for (const char* bad : {"{}", R"({"achievements": {}})", "[]", "nope"}) {
        EXPECT_FALSE(ServerAnswers::ParseAchievements(bad, list, problem)) << bad;
        // The list still held three items before the first bad text, so this shows that a failed
        // parse clears it.
        EXPECT_TRUE(list.empty());
    }
}

TEST(ServerAnswers, LinkCodeIsEightCharactersOfTheAlphabetWithItsTime) {
    ServerAnswers::LinkCode code;
    std::string problem;
    ASSERT_TRUE(
        ServerAnswers::ParseLinkCode(R"({"code": "k7p2q9xz", "expires_in": 600})", code, problem));
    // The code was sent in small letters and is kept in capitals, so what is shown has one form.
    EXPECT_EQ(code.code, "K7P2Q9XZ");
    EXPECT_EQ(code.expiresIn, 600);
    // The time is checked as strictly as the code: it must be a number above 0 and within a limit
    // that 99999999 exceeds. One bad field refuses the whole answer, even when the code itself is
    // good.
    for (const char* bad : {
             R"({"code": "K7P2Q9X", "expires_in": 600})",    // short
             R"({"code": "K7P2Q9XZA", "expires_in": 600})",  // long
             R"({"code": "K7P2Q9X0", "expires_in": 600})",   // 0 is not of the alphabet
             R"({"code": "K7P2Q9X\"", "expires_in": 600})",
             R"({"code": "K7P2Q9XZ", "expires_in": 0})",
             R"({"code": "K7P2Q9XZ", "expires_in": "600"})",
             R"({"code": "K7P2Q9XZ", "expires_in": 99999999})",
             R"({"code": "K7P2Q9XZ"})",
             R"({"code": 12345678, "expires_in": 600})",
         }) {
        EXPECT_FALSE(ServerAnswers::ParseLinkCode(bad, code, problem)) << bad;
        // The good code from above was still in the object, and a refused answer must not leave it
        // there to be shown.
        EXPECT_TRUE(code.code.empty());
    }
    EXPECT_EQ(ServerAnswers::NormalisedLinkCode("abcdefgh"), "ABCDEFGH");
    EXPECT_EQ(ServerAnswers::NormalisedLinkCode("ABCDEFGI"), "");  // I is not of the alphabet
    // With its space this has the right length of eight, but a space is not of the alphabet and is
    // not skipped, so the result is empty.
    EXPECT_EQ(ServerAnswers::NormalisedLinkCode("ABCD EFG"), "");
}

}  // namespace

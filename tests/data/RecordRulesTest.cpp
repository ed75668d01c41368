// Records written by other programs or by hand: read as the .NET serialiser reads them, and
// every numeric field held in its range.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PreferenceFixture.h"
#include "data/DataGameXml.h"
#include "data/RecordRanges.h"
#include "engine/util/Log.h"

namespace {

using RecordRulesTest = PreferenceFixture;

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";

TEST_F(RecordRulesTest, ReadsRepeatsNamespacesAndNilAsDotNetDoes) {
    struct Case {
        const char* name;
        std::string text;
        bool damaged;                           // a value was dropped: logged and backed up
        std::function<void(DataGame&)> expect;  // changes a new record into what must load
    };
    const auto R = PreferenceFixture::Record;
    const std::string nilRoot = std::string("<DataGame xmlns:i=\"") + kXsi + "\">";
    const std::vector<Case> cases = {
        {"a repeated value keeps its first",
         R("<Coin>7</Coin><NumPlay>2</NumPlay><Coin>900</Coin>"), true,
         [](DataGame& r) {
             r.Coin = 7;
             r.NumPlay = 2;
         }},
        {"a repeated value that is unreadable later is no harm",
         R("<FireSpeed>9</FireSpeed><FireSpeed>x</FireSpeed>"), true,
         [](DataGame& r) { r.FireSpeed = 9; }},
        {"inside a cannon too",
         R("<CannonStatuses><CannonStatus><IsOpen>true</IsOpen><NumTry>3</NumTry>"
           "<NumTry>50</NumTry><Id>0</Id><IsOpen>false</IsOpen></CannonStatus>"
           "</CannonStatuses>"),
         true,
         [](DataGame& r) {
             r.CannonStatuses = {{true, 3, 0}};
             r.UpgradeCannonStatuses();
         }},
        {"a repeated list keeps its last",
         R("<DoneMi><boolean>true</boolean><boolean>true</boolean><boolean>true</boolean>"
           "<boolean>true</boolean></DoneMi><Coin>4</Coin>"
           "<DoneMi><boolean>false</boolean><boolean>true</boolean><boolean>false</boolean>"
           "<boolean>false</boolean></DoneMi>"),
         true,
         [](DataGame& r) {
             r.DoneMi = {false, true, false, false};
             r.Coin = 4;
         }},
        {"an element in another namespace is not a field",
         R("<Coin xmlns=\"urn:other\">500</Coin><x:Coin xmlns:x=\"urn:other\">600</x:Coin>"
           "<NumPlay>3</NumPlay>"),
         true, [](DataGame& r) { r.NumPlay = 3; }},
        {"nor is a cannon part or item in one",
         R("<CannonStatuses xmlns:x=\"urn:other\"><CannonStatus><x:IsOpen>false</x:IsOpen>"
           "<IsOpen>true</IsOpen><Id>0</Id></CannonStatus><x:CannonStatus><Id>5</Id>"
           "</x:CannonStatus></CannonStatuses>"),
         false,
         [](DataGame& r) {
             r.CannonStatuses = {{true, 0, 0}};
             r.UpgradeCannonStatuses();
         }},
        {"a field undoing an inherited namespace is one",
         "<DataGame><Wrap xmlns=\"urn:other\"/><Coin xmlns=\"\">8</Coin></DataGame>", false,
         [](DataGame& r) { r.Coin = 8; }},
        {"unknown elements in other namespaces say nothing",
         R("<x:Extra xmlns:x=\"urn:other\">1</x:Extra><Coin>2</Coin>"), false,
         [](DataGame& r) { r.Coin = 2; }},
        {"a root in a default namespace is not a DataGame",
         "<DataGame xmlns=\"urn:other\"><Coin>5</Coin></DataGame>", true, [](DataGame&) {}},
        {"nor is a prefixed root", "<d:DataGame xmlns:d=\"urn:other\"><Coin>5</Coin></d:DataGame>",
         true, [](DataGame&) {}},
        {"a nil cannon list keeps the two first cannons open",
         nilRoot + "<CannonStatuses i:nil=\"true\" /><Coin>3</Coin></DataGame>", false,
         [](DataGame& r) { r.Coin = 3; }},
        {"a nil mission list keeps its four entries",
         std::string("<DataGame><DoneMi xmlns:q=\"") + kXsi +
             "\" q:nil=\"1\" /><DailyRewardStatus xsi:nil=\"true\" xmlns:xsi=\"" + kXsi +
             "\"><boolean>true</boolean></DailyRewardStatus></DataGame>",
         false, [](DataGame&) {}},
        {"nil in another namespace is no nil",
         R("<CannonStatuses xmlns:i=\"urn:other\" i:nil=\"true\" />"), false,
         [](DataGame& r) {
             r.CannonStatuses.clear();
             r.UpgradeCannonStatuses();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Clear();
        DataGame expected;
        c.expect(expected);
        const int warnings = engine::Log::WarningCount();
        EXPECT_EQ(LoadStored(c.text), expected);
        EXPECT_EQ(engine::Log::WarningCount(), warnings + (c.damaged ? 1 : 0));
        EXPECT_EQ(BackupCount(), c.damaged ? 1 : 0);
    }
}

// Each numeric field stored as 0, -1, its type's max and max - 1, a huge float, NaN and a
// number beyond its type:
// it loads inside its range, held at the nearer end, and only a changed or unreadable value
// counts as damage.
TEST_F(RecordRulesTest, EveryNumericFieldLoadsInsideItsRange) {
    using RR = RecordRanges;
    constexpr double kI32 = std::numeric_limits<int32_t>::max();
    struct Range {
        const char* field;
        double lo, hi;  // for CurrenCanon and DailyRewardCycleCount outside means 0
        bool isFloat, is64;
    };
    const std::vector<Range> ranges = {
        {"CurrenCanon", 0, 9, false, false},
        {"Coin", 0, kI32, false, false},
        {"CoinUpgradeSpeed", RR::MIN_PRICE, RR::MAX_PRICE, true, false},
        {"CoinUpgradePower", RR::MIN_PRICE, RR::MAX_PRICE, true, false},
        {"LastDay", 0, kI32, false, false},
        {"LastOnlineTime", 0, static_cast<double>(RR::MAX_TICKS), false, true},
        {"DailyRewardCycleCount", 0, 6, false, false},
        {"DailyRewardLastTime", 0, static_cast<double>(RR::MAX_TICKS), false, true},
        {"NumLose", 0, kI32, false, false},
        {"NumBallShoot", 0, kI32, false, false},
        {"NumUpgradeSpeed", 0, kI32, false, false},
        {"NumBossKill", 0, kI32, false, false},
        {"NumPlay", 0, kI32, false, false},
        {"HighScore", 0, kI32, false, false},
        {"HighPercent", 0, RR::MAX_HIGH_PERCENT, false, false},
        {"CurrentLevel", 0, RR::MAX_LEVEL, false, false},
        {"FirePower", RR::MIN_FIRE_POWER, RR::MAX_FIRE_POWER, true, false},
        {"FireSpeed", RR::MIN_FIRE_SPEED, RR::MAX_FIRE_SPEED, false, false},
        {"NumTry", 0, kI32, false, false},
    };
    for (const Range& f : ranges) {
        const std::string typeMax = f.isFloat ? "3.40282347E+38"
                                    : f.is64  ? "9223372036854775807"
                                              : "2147483647";
        const std::string typeMaxLess1 = f.isFloat ? "3.40282326E+38"
                                         : f.is64  ? "9223372036854775806"
                                                   : "2147483646";
        // Then a whole number beyond every int type: held at the type's end, then in range.
        for (const std::string& value :
             {std::string("0"), std::string("-1"), typeMax, typeMaxLess1, std::string("3e38"),
              std::string("NaN"), std::string("99999999999999999999")}) {
            SCOPED_TRACE(std::string(f.field) + " = " + value);
            const std::string element =
                std::string("<") + f.field + ">" + value + "</" + f.field + ">";
            const bool inCannon = std::string(f.field) == "NumTry";
            store.Clear();
            const int warnings = engine::Log::WarningCount();
            const DataGame& r =
                LoadStored(Record(inCannon ? "<CannonStatuses><CannonStatus>" + element +
                                                 "</CannonStatus></CannonStatuses>"
                                           : element));
            // What the field holds now, as the record's own text has it.
            const std::string loaded = DataGameXml::ToText(r);
            const std::size_t at = loaded.find(std::string("<") + f.field + ">");
            ASSERT_NE(at, std::string::npos);
            const double now = std::stod(loaded.substr(at + std::string(f.field).size() + 2));
            EXPECT_GE(now, f.lo);
            EXPECT_LE(now, f.hi);

            // NaN is never read, nor a float text into an int field: the default stays.
            const bool readable = value != "NaN" && (f.isFloat || value != "3e38");
            const double stored = std::stod(value);
            const bool kept = readable && stored >= f.lo && stored <= f.hi;
            if (kept) {
                EXPECT_EQ(now, f.isFloat ? static_cast<double>(std::stof(value)) : stored);
            }
            if (readable && !kept) {
                const bool startsOver = std::string(f.field) == "CurrenCanon" ||
                                        std::string(f.field) == "DailyRewardCycleCount";
                EXPECT_EQ(now, startsOver ? 0.0 : (stored < f.lo ? f.lo : f.hi));
            }
            EXPECT_EQ(engine::Log::WarningCount(), warnings + (kept ? 0 : 1));
            EXPECT_EQ(BackupCount(), kept ? 0 : 1);
        }
    }
}

}  // namespace

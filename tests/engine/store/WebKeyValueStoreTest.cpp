// The localStorage store, run under node against the stand-in of tests/web/ (the browser
// itself is covered by the end-to-end test). Native builds have no localStorage.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "engine/store/WebKeyValueStore.h"
#include "engine/util/Log.h"

using engine::Log;
using engine::WebKeyValueStore;

namespace {

// clang-format off
EM_JS(void, StandInReset, (), { globalThis.kestronyStorageStandIn.reset(); });
EM_JS(void, StandInQuota, (int chars), { globalThis.kestronyStorageStandIn.quotaChars = chars; });
EM_JS(void, StandInBlocked, (int blocked), { globalThis.kestronyStorageStandIn.blocked = !!blocked; });
// What a page script sees under `key`, as UTF-8 (empty when absent).
EM_JS(int, PageItemEquals, (const char* key, const char* expected), {
    var v = localStorage.getItem(UTF8ToString(key));
    return v !== null && v === UTF8ToString(expected) ? 1 : 0;
});
EM_JS(void, PageSetItem, (const char* key, const char* value), {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});
// clang-format on

class WebKeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { StandInReset(); }
    void TearDown() override { StandInReset(); }
    WebKeyValueStore store;
};

TEST_F(WebKeyValueStoreTest, KeysAreLocalStorageItemsOfTheSameName) {
    const std::string record = "<DataGame><Coin>12</Coin><Name>Zoë ✓ 日本</Name></DataGame>";
    EXPECT_FALSE(store.HasKey("Kestrony"));
    EXPECT_EQ(store.GetString("Kestrony"), "");
    ASSERT_TRUE(store.SetString("Kestrony", record));
    EXPECT_TRUE(PageItemEquals("Kestrony", record.c_str()))
        << "the page sees the record as written";
    EXPECT_TRUE(store.HasKey("Kestrony"));
    EXPECT_EQ(store.GetString("Kestrony"), record);

    // What the page stored (an earlier session) is read back byte for byte.
    PageSetItem("Kestrony", "<DataGame><Coin>7</Coin></DataGame>");
    EXPECT_EQ(store.GetString("Kestrony"), "<DataGame><Coin>7</Coin></DataGame>");

    // An empty value is still a key.
    ASSERT_TRUE(store.SetString("empty", ""));
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty"), "");
}

TEST_F(WebKeyValueStoreTest, FullStorageFailsTheWriteLogsAndKeepsTheOldValue) {
    ASSERT_TRUE(store.SetString("Kestrony", "old"));
    StandInQuota(40);
    const int warnings = Log::WarningCount();
    const auto full = store.WriteString("Kestrony", std::string(100, 'x'));
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.reason, "the browser's storage is full");
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_EQ(store.GetString("Kestrony"), "old");
    EXPECT_TRUE(store.SetString("Kestrony", "new")) << "a write that fits still works";
    EXPECT_EQ(store.GetString("Kestrony"), "new");
}

TEST_F(WebKeyValueStoreTest, BlockedStorageReadsNothingFailsWritesAndLogs) {
    ASSERT_TRUE(store.SetString("Kestrony", "kept"));
    StandInBlocked(1);
    const int warnings = Log::WarningCount();
    EXPECT_FALSE(store.HasKey("Kestrony"));
    EXPECT_EQ(store.GetString("Kestrony"), "");
    std::string out;
    EXPECT_EQ(store.ReadString("Kestrony", out).status, WebKeyValueStore::ReadStatus::Failed)
        << "a refused read is not an absent record";
    const auto refused = store.WriteString("Kestrony", "lost");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.reason, "the browser refuses to store it");
    EXPECT_GE(Log::WarningCount(), warnings + 2)
        << "the refused read and the refused write are logged";
    const int afterFirst = Log::WarningCount();
    EXPECT_FALSE(store.HasKey("Kestrony"));
    EXPECT_EQ(Log::WarningCount(), afterFirst)
        << "a refused read is reported once, not every frame";
    StandInBlocked(0);
    EXPECT_EQ(store.GetString("Kestrony"), "kept");
}

TEST_F(WebKeyValueStoreTest, BackupsAreNumberedItemsBesideTheKey) {
    EXPECT_EQ(store.KeepBackup("Kestrony", "damaged"), "") << "nothing to keep";
    ASSERT_TRUE(store.SetString("Kestrony", "v1"));
    EXPECT_EQ(store.KeepBackup("Kestrony", "damaged"), "Kestrony~damaged");
    ASSERT_TRUE(store.SetString("Kestrony", "v2"));
    EXPECT_EQ(store.KeepBackup("Kestrony", "damaged"), "Kestrony~damaged-2");
    EXPECT_EQ(store.GetString("Kestrony~damaged"), "v1");
    EXPECT_EQ(store.GetString("Kestrony~damaged-2"), "v2");

    // Only the newest three stay; other items are left alone.
    PageSetItem("Kestrony2~damaged", "another key's backup");
    for (int i = 3; i <= 11; ++i) {
        EXPECT_EQ(store.KeepBackup("Kestrony", "damaged"), "Kestrony~damaged-" + std::to_string(i));
    }
    EXPECT_FALSE(store.HasKey("Kestrony~damaged"));
    EXPECT_FALSE(store.HasKey("Kestrony~damaged-8"));
    for (const char* kept : {"Kestrony~damaged-9", "Kestrony~damaged-10", "Kestrony~damaged-11"}) {
        EXPECT_EQ(store.GetString(kept), "v2") << kept;
    }
    EXPECT_TRUE(store.HasKey("Kestrony2~damaged"));
    EXPECT_EQ(store.GetString("Kestrony"), "v2");
}

TEST(WebKeyValueStore, NodeIsNotABrowserPage) { EXPECT_FALSE(WebKeyValueStore::InBrowserPage()); }

}  // namespace
#endif

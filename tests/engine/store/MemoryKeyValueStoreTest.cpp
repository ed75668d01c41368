#include <gtest/gtest.h>

#include "engine/store/MemoryKeyValueStore.h"

using engine::KeyValueStore;
using engine::MemoryKeyValueStore;

TEST(MemoryKeyValueStore, StoresReplacesAndKeepsBackups) {
    MemoryKeyValueStore store;
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetString("k"), "");
    EXPECT_EQ(store.KeepBackup("k", "damaged"), "");

    EXPECT_TRUE(store.SetString("k", "one"));
    EXPECT_TRUE(store.SetString("k", "two"));
    EXPECT_EQ(store.GetString("k"), "two");

    EXPECT_EQ(store.KeepBackup("k", "damaged"), "k~damaged");
    EXPECT_EQ(store.KeepBackup("k", "damaged"), "k~damaged-2");
    EXPECT_EQ(store.GetString("k~damaged"), "two");
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"k", "k~damaged", "k~damaged-2"}));

    // Only the newest three are kept; "-10" is newer than "-9".
    for (int i = 0; i < 8; ++i) store.KeepBackup("k", "damaged");
    EXPECT_EQ(store.Keys(),
              (std::vector<std::string>{"k", "k~damaged-10", "k~damaged-8", "k~damaged-9"}));
}

TEST(MemoryKeyValueStore, BackupsOfDifferentReasonsArePrunedOldestFirst) {
    MemoryKeyValueStore store;
    store.SetString("k", "v");
    for (const char* suffix :
         {"replaced-20270102-100000", "damaged-20270103-100000", "replaced-20270104-100000",
          "damaged-20270105-100000", "damaged-20270105-100000"})
        store.KeepBackup("k", suffix);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"k", "k~damaged-20270105-100000",
                                                      "k~damaged-20270105-100000-2",
                                                      "k~replaced-20270104-100000"}));
}

TEST(MemoryKeyValueStore, FaultsStandInForAStoreThatFails) {
    using Status = KeyValueStore::ReadStatus;
    MemoryKeyValueStore store;
    store.SetString("k", "value");
    std::string out;
    EXPECT_EQ(store.ReadString("absent", out).status, Status::Absent);
    EXPECT_EQ(store.ReadString("k", out, 4).status, Status::TooLarge);
    EXPECT_EQ(store.ReadString("k", out, 5).status, Status::Value);
    EXPECT_EQ(out, "value");

    store.SetReadFault("k", "Input/output error");
    const auto failed = store.ReadString("k", out);
    EXPECT_EQ(failed.status, Status::Failed);
    EXPECT_EQ(failed.reason, "Input/output error");
    EXPECT_EQ(out, "");
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.KeepBackup("k", "damaged"), "");

    store.SetReadFault("k", "");
    store.SetWriteFault("the disk is full");
    const auto refused = store.WriteString("k", "new");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.reason, "the disk is full");
    EXPECT_EQ(store.KeepBackup("k", "damaged"), "");
    store.SetWriteFault("");
    EXPECT_EQ(store.GetString("k"), "value");
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"k"});
}

TEST(KeyValueStoreCurrent, FallsBackToAMemoryStoreWhenNoneIsInstalled) {
    KeyValueStore& fallback = KeyValueStore::Current();
    MemoryKeyValueStore mine;
    KeyValueStore::SetCurrent(&mine);
    EXPECT_EQ(&KeyValueStore::Current(), &mine);
    KeyValueStore::Current().SetString("x", "1");
    EXPECT_EQ(mine.GetString("x"), "1");
    KeyValueStore::SetCurrent(nullptr);
    EXPECT_EQ(&KeyValueStore::Current(), &fallback);
}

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

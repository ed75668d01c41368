// A pool hands each thread a connection of its own and makes a thread wait while all are out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "server/ConnectionPool.h"
#include "server/SqliteDatabase.h"

TEST(ConnectionPool, EachHolderHasItsOwnConnectionAndTheNextWaits) {
    std::vector<std::unique_ptr<SqlDatabase>> connections;
    connections.push_back(std::make_unique<SqliteDatabase>(":memory:"));
    connections.push_back(std::make_unique<SqliteDatabase>(":memory:"));
    const SqlDatabase* first = connections[0].get();
    ConnectionPool pool(std::move(connections));
    EXPECT_EQ(pool.operator->(), first);  // nothing held: the first, for its kind

    std::unique_lock mine(pool);
    SqlDatabase* held = pool.operator->();
    // A second thread takes the other one and keeps it until told.
    SqlDatabase* other = nullptr;
    std::atomic<bool> taken{false}, release{false}, got{false};
    std::thread second([&] {
        std::lock_guard lock(pool);
        other = pool.operator->();
        taken = true;
        while (!release) std::this_thread::yield();
    });
    while (!taken) std::this_thread::yield();
    EXPECT_NE(other, held);
    EXPECT_EQ(pool.operator->(), held);

    // Both out: a third holder waits until one comes back, and gets that one.
    SqlDatabase* third = nullptr;
    std::thread waiting([&] {
        std::lock_guard lock(pool);
        third = pool.operator->();
        got = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(got);
    mine.unlock();
    waiting.join();
    EXPECT_TRUE(got);
    EXPECT_EQ(third, held);
    release = true;
    second.join();
}

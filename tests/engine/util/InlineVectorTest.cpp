/*
 * Fills a vector whose inline storage holds four ints with 0, 10, 20 and so on, then checks that
 * the same values come back after growth, pops, clearing and moves. The fill and check helpers
 * share that pattern, so the check must use the count last filled.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/util/InlineVector.h"

using engine::InlineVector;

namespace {

using Small = InlineVector<int, 4>;

void Fill(Small& v, int count) {
    for (int i = 0; i < count; ++i) v.push_back(i * 10);
}

// The size is asserted first, so a short vector ends this helper before the loop can index past
// its end.
void ExpectHolds(const Small& v, int count) {
    ASSERT_EQ(v.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(v[static_cast<size_t>(i)], i * 10) << "at " << i;
}

// Sizes inside the inline storage, at its edge, just past it and well past it.
constexpr int kCounts[] = {0, 3, 4, 5, 13};

TEST(InlineVectorTest, GrowsAndShrinksPastItsInlineStorageKeepingEveryElement) {
    for (int count : kCounts) {
        SCOPED_TRACE(count);
        Small v;
        Fill(v, count);
        ExpectHolds(v, count);
        int sum = 0;
        for (int x : v) sum += x;
        // The sum of 0, 10, ... up to 10 * (count - 1): 60 for four elements, 780 for thirteen.
        EXPECT_EQ(sum, 10 * count * (count - 1) / 2);
        // An empty vector has nothing to pop.
        if (count == 0) continue;
        v.pop_back();
        ExpectHolds(v, count - 1);
        v.push_back(-1);
        EXPECT_EQ(v.back(), -1);
    }
}

TEST(InlineVectorTest, ClearKeepsTheGrownCapacityForTheNextFill) {
    Small v;
    Fill(v, 13);
    const size_t capacity = v.capacity();
    const int* block = v.data();
    v.clear();
    EXPECT_TRUE(v.empty());
    Fill(v, 13);
    EXPECT_EQ(v.capacity(), capacity);
    EXPECT_EQ(v.data(), block) << "refilling to the same size reuses the heap block";
    ExpectHolds(v, 13);
}

TEST(InlineVectorTest, MovedContentsStayWithTheTargetAndLeaveTheSourceEmptyAndUsable) {
    for (int count : kCounts) {
        SCOPED_TRACE(count);
        Small source;
        Fill(source, count);
        Small moved(std::move(source));
        ExpectHolds(moved, count);
        Small assigned;
        Fill(assigned, 9);  // a heap block of its own, given up by the assignment
        assigned = std::move(moved);
        ExpectHolds(assigned, count);
        EXPECT_NE(assigned.data(), moved.data()) << "no element storage is shared";

        // The emptied sources still work on their own.
        EXPECT_TRUE(moved.empty());
        // Six exceeds the four inline slots, so the emptied source must also grow again.
        Fill(moved, 6);
        ExpectHolds(moved, 6);
        ExpectHolds(assigned, count);
    }
}

}  // namespace

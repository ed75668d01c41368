// Routines awaiting routines: the same behaviour whether the platform hands control over by
// tail calls or (WebAssembly without them) by plain calls.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Nester : Behaviour {
    int steps = 0;
    bool finished = false;
    std::string caught;

    Routine Quick() {
        ++steps;
        co_return;
    }
    Routine ManyQuick(int n) {
        for (int i = 0; i < n; ++i) co_await Quick();
        finished = true;
    }
    Routine Throws(bool afterAWait) {
        if (afterAWait) co_await NextFrame();
        throw std::runtime_error(afterAWait ? "late" : "early");
    }
    Routine Catches(bool afterAWait) {
        try {
            co_await Throws(afterAWait);
        } catch (const std::exception& e) {
            caught = e.what();
        }
        finished = true;
    }
    Routine Deep(int depth) {
        if (depth == 0) {
            co_await NextFrame();
            ++steps;
            co_return;
        }
        co_await Deep(depth - 1);
        ++steps;
    }
};

class RoutineNestingTest : public ::testing::Test {
  protected:
    World world;
    Nester* n = GameObject::Create("N")->AddComponent<Nester>();
};

TEST_F(RoutineNestingTest, NestedRoutinesThatNeverWaitRunAtOnceWithoutGrowingTheStack) {
    // Enough awaits that keeping a stack frame per finished routine would overflow the stack.
    n->StartCoroutine(n->ManyQuick(200000));
    EXPECT_EQ(n->steps, 200000);
    EXPECT_TRUE(n->finished);
    EXPECT_EQ(world.routines().RunningCount(), 0);
}

TEST_F(RoutineNestingTest, AWaitDeepInsideResumesEveryAwaiterInOrder) {
    n->StartCoroutine(n->Deep(50));
    EXPECT_EQ(n->steps, 0);
    world.RunFrames(2);
    EXPECT_EQ(n->steps, 51);
    EXPECT_EQ(world.routines().RunningCount(), 0);
}

TEST_F(RoutineNestingTest, AnExceptionInANestedRoutineReachesItsAwaiter) {
    for (const bool late : {false, true}) {
        n->caught.clear();
        n->finished = false;
        n->StartCoroutine(n->Catches(late));
        world.RunFrames(2);
        EXPECT_EQ(n->caught, late ? "late" : "early");
        EXPECT_TRUE(n->finished);
    }
}

}  // namespace

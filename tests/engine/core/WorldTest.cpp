#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string>* g_log = nullptr;

struct Recorder : Behaviour {
    std::string id = "r";
    void Note(const char* what) {
        if (g_log) g_log->push_back(id + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct Counter : Behaviour {
    int ticks = 0;
    bool finished = false;
    Routine CountFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++ticks;
            co_await NextFrame();
        }
        finished = true;
    }
    Routine Inner() {
        co_await Wait(0.5f);
        ticks += 100;
    }
    Routine Outer() {
        co_await Inner();
        finished = true;
    }
};

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    World world;
};

TEST_F(WorldTest, LifecycleOrderAndDeferredDestroy) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    world.Frame(1.f / 60.f);
    EXPECT_EQ(log.back(), "r:Update");
    EXPECT_EQ(log[2], "r:Start");
    Ref<GameObject> ref(go);
    Destroy(go);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    world.Frame(1.f / 60.f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log[log.size() - 2], "r:OnDisable");
    EXPECT_EQ(log.back(), "r:OnDestroy");
}

// Destruction asked for by OnDestroy is carried out in the same frame, frame after frame (the
// world reuses its lists of what it destroys).
struct DestroysAnother : Behaviour {
    GameObject* other = nullptr;
    void OnDestroy() override {
        if (other) Destroy(other);
    }
};

TEST_F(WorldTest, DestructionAskedForByOnDestroyEndsInTheSameFrameEveryFrame) {
    for (int frame = 0; frame < 4; ++frame) {
        GameObject* first = GameObject::Create("First");
        GameObject* child = GameObject::Create("Child", first);
        GameObject* second = GameObject::Create("Second");
        first->AddComponent<DestroysAnother>()->other = second;
        child->AddComponent<DestroysAnother>();
        const Ref<GameObject> a(first), b(child), c(second);
        world.Frame(1.f / 60.f);
        Destroy(first);
        world.Frame(1.f / 60.f);
        EXPECT_FALSE(a) << frame;
        EXPECT_FALSE(b) << frame;
        EXPECT_FALSE(c) << frame;
    }
}

TEST_F(WorldTest, InactiveObjectsWaitForAwakeAndChildrenFollowParent) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    auto* rec = child->AddComponent<Recorder>();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(log.back(), "r:OnDisable");
    EXPECT_FALSE(rec->isActiveAndEnabled());
}

TEST_F(WorldTest, BuildScopeLetsBuilderSetFieldsBeforeAwake) {
    Prefab prefab("Thing", [](GameObject& root) {
        auto* r = root.AddComponent<Recorder>();
        r->id = "configured";
    });
    GameObject* a = prefab.Instantiate();
    EXPECT_EQ(log.front(), "configured:Awake");
    EXPECT_EQ(a->name, "Thing");
}

TEST_F(WorldTest, RoutinesWaitFramesSecondsAndNest) {
    auto* c = GameObject::Create("R")->AddComponent<Counter>();
    c->StartCoroutine(c->CountFrames(3));
    EXPECT_EQ(c->ticks, 1) << "a routine runs at once up to its first wait";
    world.RunFrames(3);
    EXPECT_EQ(c->ticks, 3);
    EXPECT_TRUE(c->finished);

    auto* d = GameObject::Create("N")->AddComponent<Counter>();
    d->StartCoroutine(d->Outer());
    world.RunFrames(29);
    EXPECT_EQ(d->ticks, 0);
    world.RunFrames(1);
    EXPECT_EQ(d->ticks, 100);
    EXPECT_TRUE(d->finished);
}

TEST_F(WorldTest, DeactivationAndDestructionStopRoutines) {
    auto* c = GameObject::Create("R")->AddComponent<Counter>();
    c->StartCoroutine(c->CountFrames(10));
    c->gameObject()->SetActive(false);
    world.RunFrames(5);
    EXPECT_EQ(c->ticks, 1);
    c->gameObject()->SetActive(true);
    world.RunFrames(5);
    EXPECT_EQ(c->ticks, 1) << "a stopped routine never resumes";
    c->StartCoroutine(c->CountFrames(10));
    Destroy(c->gameObject());
    world.RunFrames(3);
    EXPECT_EQ(world.routines().RunningCount(), 0);
}

TEST_F(WorldTest, StageLoadKeepsPersistentObjectsAndCompletesOnALaterFrame) {
    World::RegisterStage("TestStageA", [](World&) { GameObject::Create("fromA"); });
    World::RegisterStage("TestStageB", [](World&) { GameObject::Create("fromB"); });
    world.LoadStageNow("TestStageA");
    GameObject* keep = GameObject::Create("keep");
    DontDestroyOnLoad(keep);
    auto op = world.LoadStageAsync("TestStageB");
    EXPECT_FALSE(op->isDone);
    world.Frame(1.f / 60.f);
    EXPECT_TRUE(op->isDone);
    std::vector<std::string> names;
    std::vector<Transform*> none;
    EXPECT_EQ(world.ObjectCount(), 2);
    EXPECT_EQ(world.activeStage(), "TestStageB");
}

TEST_F(WorldTest, FixedStepRunsFiftyTimesASecond) {
    struct Fixed : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* f = GameObject::Create("F")->AddComponent<Fixed>();
    world.RunFrames(60);
    EXPECT_NEAR(f->steps, 50, 1);
}

}  // namespace

namespace {
struct Shape : Component {};
struct Round : Shape {};
struct Ring final : Round {};
struct Clickable {
    virtual ~Clickable() = default;
};
struct Button : Behaviour, Clickable {};
}  // namespace

// Lookups remember which classes did not match; asking again, and across objects holding
// other mixes, must give what a plain class-tree cast gives: the first match, by base or by
// exact class, and interfaces that are no component at all.
TEST_F(WorldTest, ComponentLookupsMatchByBaseExactClassAndInterfaceAgainAndAgain) {
    GameObject* a = GameObject::Create("A");
    Round* round = a->AddComponent<Round>();
    Ring* ring = a->AddComponent<Ring>();
    GameObject* b = GameObject::Create("B");
    Button* button = b->AddComponent<Button>();
    Shape* shape = b->AddComponent<Shape>();
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(a->GetComponent<Shape>(), round);
        EXPECT_EQ(a->GetComponent<Round>(), round);
        EXPECT_EQ(a->GetComponent<Ring>(), ring);
        EXPECT_EQ(a->GetComponent<Behaviour>(), nullptr);
        EXPECT_EQ(a->GetComponent<Clickable>(), nullptr);
        EXPECT_EQ(b->GetComponent<Shape>(), shape);
        EXPECT_EQ(b->GetComponent<Round>(), nullptr);
        EXPECT_EQ(b->GetComponent<Behaviour>(), button);
        EXPECT_EQ(b->GetComponent<Clickable>(), static_cast<Clickable*>(button));
        std::vector<Shape*> shapes;
        a->GetComponents<Shape>(shapes);
        EXPECT_EQ(shapes, (std::vector<Shape*>{round, ring}));
    }
}

namespace {
// Turns another object on from its Start.
struct Waker : Behaviour {
    GameObject* target = nullptr;
    void Start() override {
        if (g_log) g_log->push_back("waker:Start");
        if (target) target->SetActive(true);
    }
};
}  // namespace

// Behaviours that wait inactive or disabled start on the first frame they are ready, however
// they became ready: their object or a parent turned on, the behaviour enabled, or any of that
// done from another Start (behind that pass: the next frame; ahead of it: the same frame).
TEST_F(WorldTest, StartComesOnTheFirstFrameABehaviourIsReady) {
    auto starts = [this](const std::string& id) {
        return std::count(log.begin(), log.end(), id + ":Start");
    };
    GameObject* sleeper = GameObject::Create("Sleeper");
    sleeper->AddComponent<Recorder>()->id = "sleeper";
    sleeper->SetActive(false);
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject::Create("Child", parent)->AddComponent<Recorder>()->id = "child";
    auto* off = GameObject::Create("Off")->AddComponent<Recorder>();
    off->id = "off";
    off->SetEnabled(false);
    GameObject* early = GameObject::Create("Early");  // ahead of the waker in the list
    early->AddComponent<Recorder>()->id = "early";
    early->SetActive(false);
    auto* waker = GameObject::Create("Waker")->AddComponent<Waker>();
    GameObject* late = GameObject::Create("Late");  // behind it
    late->AddComponent<Recorder>()->id = "late";
    late->SetActive(false);
    waker->target = late;

    world.RunFrames(3);
    EXPECT_EQ(starts("late"), 1) << "woken behind the pass: started in the same pass";
    EXPECT_EQ(starts("sleeper") + starts("child") + starts("off") + starts("early"), 0);

    sleeper->SetActive(true);
    world.Frame(1.f / 60.f);
    EXPECT_EQ(starts("sleeper"), 1);
    parent->SetActive(true);
    world.Frame(1.f / 60.f);
    EXPECT_EQ(starts("child"), 1);
    off->SetEnabled(true);
    world.Frame(1.f / 60.f);
    EXPECT_EQ(starts("off"), 1);

    // A second waker, made last, turns on an object ahead of it.
    auto* second = GameObject::Create("Waker2")->AddComponent<Waker>();
    second->target = early;
    world.Frame(1.f / 60.f);
    EXPECT_EQ(starts("early"), 0) << "ahead of the pass: not in this one";
    world.Frame(1.f / 60.f);
    EXPECT_EQ(starts("early"), 1);
    world.RunFrames(2);
    EXPECT_EQ(starts("sleeper") + starts("child") + starts("off") + starts("early"), 4);
}

/*
 * Checks that a destroyed prefab copy leaves its tree of objects with the world, and that the next
 * Instantiate builds into the same memory yet gives a copy no different from a new one. The tests
 * make copies of one two-object template, change them or hold on to parts of them, then destroy
 * them and run a frame, since destruction takes effect there. Raw addresses, Ref handles,
 * KeptTrees and the probe's log then show what was kept and what carried over. The last test is
 * built under address sanitizer alone and expects reads of kept memory to abort.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/util/MemoryPoison.h"

using namespace engine;

namespace {

// Points at the running test's log. It is null again before the fixture's members go, so probes
// destroyed along with the world note nothing.
std::vector<std::string>* g_log = nullptr;
int g_probesDestroyed = 0;

// A behaviour with state a copy changes in play, noting its lifecycle.
struct Probe : Behaviour {
    int value = 1;
    Ref<GameObject> held;
    ~Probe() override { ++g_probesDestroyed; }
    void Note(const char* what) {
        if (g_log) g_log->push_back(what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct Mark : Component {
    int value = 5;
};

// Not part of the template, so finding one on a fresh copy would mean that a change to an earlier
// copy had leaked through.
struct Extra : Component {
    double payload[4] = {};
};

// Root (tag "thing", layer 3) with a probe and a mark, one child with a mark.
void BuildThing(GameObject& root) {
    root.tag = "thing";
    root.layer = 3;
    root.AddComponent<Probe>();
    root.AddComponent<Mark>();
    GameObject* child = GameObject::Create("Child", &root);
    child->transform().SetLocalPosition({0.f, 0.5f});
    child->AddComponent<Mark>();
}

class TreeRemakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_log = &log;
        g_probesDestroyed = 0;
    }
    void TearDown() override { g_log = nullptr; }

    // Destroy only asks for destruction; the frame carries it out. The pointer handed back is then
    // stale and good for comparing addresses, not for reading.
    GameObject* DestroyAndFrame(GameObject* go) {
        Destroy(go);
        world.Frame(1.f / 60.f);
        return go;
    }

    // Declared before the world so that it outlives it: members are destroyed in reverse order.
    std::vector<std::string> log;
    World world;
    Prefab thing{"Thing", BuildThing};
};

TEST_F(TreeRemakeTest, ADestroyedCopyIsBuiltIntoAndStartsLikeANewOne) {
    GameObject* old = thing.Instantiate();
    // The frame lets Start run, so the copy destroyed below has been through its whole start-up.
    world.Frame(1.f / 60.f);
    // Everything a copy's life may change.
    old->name = "changed";
    old->tag = "other";
    old->layer = 7;
    old->transform().SetLocalPosition({3.f, 4.f});
    old->transform().SetLocalRotation(45.f);
    old->transform().SetLocalScale(2.f);
    Probe* oldProbe = old->GetComponent<Probe>();
    oldProbe->value = 42;
    oldProbe->held = old;
    old->transform().GetChild(0)->gameObject()->GetComponent<Mark>()->value = 9;
    // Taken while the objects live. After the rebuild the addresses are valid again, so only these
    // handles can tell the old copy from the new one.
    const Ref<GameObject> oldRef(old);
    const Ref<Probe> oldProbeRef(oldProbe);
    const Ref<GameObject> oldChildRef(old->transform().GetChild(0)->gameObject());

    DestroyAndFrame(old);
    EXPECT_FALSE(oldRef);
    EXPECT_FALSE(oldProbeRef);
    EXPECT_FALSE(oldChildRef);
    EXPECT_EQ(g_probesDestroyed, 1) << "destructors run when the copy is destroyed";
    EXPECT_EQ(world.KeptTrees(&thing), 1);
    EXPECT_EQ(world.ObjectCount(), 0);

    // Drops the first copy's events, so the comparison further down sees the second copy's alone:
    // Awake and OnEnable from Instantiate, Start from the frame.
    log.clear();
    GameObject* copy = thing.Instantiate();
    EXPECT_EQ(copy, old) << "built into the destroyed copy's memory";
    EXPECT_EQ(world.KeptTrees(&thing), 0);
    EXPECT_FALSE(oldRef) << "a handle to the old copy never reaches the new one";
    EXPECT_FALSE(oldProbeRef);
    EXPECT_FALSE(oldChildRef);
    EXPECT_EQ(copy->name, "Thing");
    EXPECT_EQ(copy->tag, "thing");
    EXPECT_EQ(copy->layer, 3);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FALSE(copy->destroying());
    EXPECT_EQ(copy->transform().localPosition(), (Vec2{0.f, 0.f}));
    EXPECT_EQ(copy->transform().localRotation(), 0.f);
    EXPECT_EQ(copy->transform().localScale(), (Vec2{1.f, 1.f}));
    ASSERT_EQ(copy->components().size(), 2u);
    Probe* probe = copy->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 1);
    EXPECT_FALSE(probe->held);
    EXPECT_EQ(copy->GetComponent<Mark>()->value, 5);
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject* child = copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(child->name, "Child");
    EXPECT_EQ(child->parent(), copy);
    EXPECT_EQ(child->transform().localPosition(), (Vec2{0.f, 0.5f}));
    EXPECT_EQ(child->GetComponent<Mark>()->value, 5);
    EXPECT_EQ(world.ObjectCount(), 2);
    world.Frame(1.f / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start"}));

    // And again: the same copy goes round and round, destructors once each time.
    DestroyAndFrame(copy);
    // One for each copy destroyed so far. Keeping the memory neither skips a destructor nor runs
    // one twice.
    EXPECT_EQ(g_probesDestroyed, 2);
    EXPECT_EQ(thing.Instantiate(), old);
}

TEST_F(TreeRemakeTest, OnlyWholeTreesAsTheirTemplateBuiltThemAreKept) {
    struct Case {
        const char* what;
        void (*change)(GameObject& copy, GameObject& outsider);
        bool kept;
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointers
    // in Case.
    const Case cases[] = {
        {"unchanged", [](GameObject&, GameObject&) {}, true},
        {"a component added and one removed",
         [](GameObject& copy, GameObject&) {
             // The objects are still the template's own, so the tree is kept although its
             // components differ; the next copy must get the template's set back.
             copy.AddComponent<Extra>();
             copy.RemoveComponent(copy.GetComponent<Mark>());
         },
         true},
        {"its child moved out",
         [](GameObject& copy, GameObject& outsider) {
             copy.transform().GetChild(0)->SetParent(&outsider.transform());
         },
         false},
        {"an outsider moved in",
         [](GameObject& copy, GameObject& outsider) {
             outsider.transform().SetParent(&copy.transform());
         },
         false},
    };
    for (const Case& c : cases) {
        GameObject* outsider = GameObject::Create("Outsider");
        const Ref<GameObject> outsiderRef(outsider);
        GameObject* copy = thing.Instantiate();
        c.change(*copy, *outsider);
        // Read after Instantiate, which may itself use up a kept tree. The second case starts with
        // the one left by the first: Instantiate takes the count from 1 to 0, destruction brings
        // it back to 1, and the difference is 1.
        const int before = world.KeptTrees(&thing);
        DestroyAndFrame(copy);
        EXPECT_EQ(world.KeptTrees(&thing) - before, c.kept ? 1 : 0) << c.what;

        // Whatever happened before, the next copy is the template's.
        GameObject* next = thing.Instantiate();
        ASSERT_EQ(next->components().size(), 2u) << c.what;
        EXPECT_NE(next->GetComponent<Probe>(), nullptr) << c.what;
        EXPECT_EQ(next->GetComponent<Mark>()->value, 5) << c.what;
        EXPECT_EQ(next->GetComponent<Extra>(), nullptr) << c.what;
        EXPECT_EQ(next->transform().childCount(), 1) << c.what;
        // An outsider moved into the copy was destroyed with it, so its raw pointer must not be
        // used. Otherwise it has a child just when the copy's child was moved under it.
        if (outsiderRef) {
            EXPECT_EQ(outsiderRef->transform().childCount(), c.kept ? 0 : 1) << c.what;
            Destroy(outsider);
        }
        Destroy(next);
        world.Frame(1.f / 60.f);
    }
}

TEST_F(TreeRemakeTest, ACopyBuiltIntoAnOldOneComesLastInTheWorldsOrder) {
    GameObject* first = thing.Instantiate();
    GameObject::Create("Other");
    // The first copy was made before "Other". Had the rebuilt one kept its old place, the order
    // would read Thing, Child, Other.
    DestroyAndFrame(first);
    thing.Instantiate();
    std::vector<std::string> order;
    world.ForEachObject([&](const GameObject& go) { order.push_back(go.name); });
    EXPECT_EQ(order, (std::vector<std::string>{"Other", "Thing", "Child"}));
}

TEST_F(TreeRemakeTest, TweensOfADestroyedCopyNeverReachTheCopyBuiltInItsPlace) {
    GameObject* old = thing.Instantiate();
    bool oldTweenEnded = false;
    Tweens::Move(old->transform(), {4.f, 0.f}, 1.f).OnComplete([&] { oldTweenEnded = true; });
    DestroyAndFrame(old);
    GameObject* copy = thing.Instantiate();
    // The checks below mean something only if both copies share an address, as a tween looked up
    // by address alone would then be found for the new one.
    ASSERT_EQ(copy, old);
    Transform& t = copy->transform();
    EXPECT_FALSE(Tweens::IsTweening(t));
    Tweens::Pause(t);
    Tweens::Kill(t, true);  // completing: no completion of the old copy's tween may run
    // At 60 frames a second this is 1.5 seconds, past the end of the one-second move, so a tween
    // still alive would have moved the copy and completed.
    world.RunFrames(90);
    EXPECT_FALSE(oldTweenEnded);
    EXPECT_EQ(t.position(), (Vec2{0.f, 0.f}));
}

#if defined(KESTRONY_ADDRESS_SANITIZER)
TEST_F(TreeRemakeTest, AStalePointerIntoAKeptCopyIsReportedAsAfterAFree) {
    GameObject* old = thing.Instantiate();
    // The mark's own field, past what every component has.
    const volatile char* field =
        reinterpret_cast<const volatile char*>(old->GetComponent<Mark>()) + sizeof(Component);
    // Both addresses are worked out before the destruction, since going through the object
    // afterwards would itself be a stale read. Volatile keeps the compiler from dropping the
    // reads.
    const volatile int* layer = &old->layer;
    DestroyAndFrame(old);
    ASSERT_EQ(world.KeptTrees(&thing), 1);
    // A death test runs its statement in a child process, so the abort there leaves this test free
    // to go on to the second read.
    EXPECT_DEATH(
        {
            const char read = *field;
            (void)read;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            const int read = *layer;
            (void)read;
        },
        "use-after-poison");
}
#endif

}  // namespace

// The heavy fixed step of play: 16 balls bouncing, 40 coins resting on the floor between the
// walls, 300 bullets flying up at 15 units/s and put back at the bottom when above the top.
// Our physics layer (bullets on the fast trigger path) against the same bodies in a bare
// Box2D world with the bullets as kinematic sensors, plus our layer with the bullets left in
// Box2D, and heap allocations per step in the steady scene. The ratio against bare Box2D is
// printed as measured (`ratio`) and with Box2D's profile clock frozen on both sides
// (`ratio_no_b2profile`): Box2D 2.4.1 reads gettimeofday for its b2Profile thousands of times a
// step (`b2_clock_reads/step`), which both sides pay and nothing reads
// (support/Box2DProfileClock.h).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/AllocCounter.h"
#include "support/BareBox2D.h"
#include "support/Box2DProfileClock.h"
#include "support/Lcg.h"

#if defined(__GLIBC__)
// Counts every malloc of the process (glibc lets a program interpose its own).
extern "C" {
// The replacements below forward to these glibc entry points. Calling malloc by name inside them
// would re-enter the replacement without end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}
namespace {
// Constant-initialised, so calls made before the dynamic initialisers run are counted too. Relaxed
// order is enough: the count guards no other data.
std::atomic<uint64_t> g_mallocs{0};
}
extern "C" void* malloc(size_t n) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
// One call counts as one, even where the block stays in place. free leaves the count alone, so it
// measures allocation calls, not live blocks.
extern "C" void* realloc(void* p, size_t n) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
extern "C" void free(void* p) { __libc_free(p); }
static uint64_t MallocCount() { return g_mallocs.load(std::memory_order_relaxed); }
#else
// Without glibc nothing is counted, so mallocs/step reads 0 there and means "not measured".
static uint64_t MallocCount() { return 0; }
#endif

namespace {

using engine::Vec2;

constexpr float kStep = 0.02f;
constexpr float kHalfHeight = 5.f;
// The field of a 9:16 screen; other screen shapes move only the walls.
constexpr float kHalfWidth9By16 = kHalfHeight * 9.f / 16.f;
constexpr int kBalls = 16;
constexpr int kCoins = 40;
constexpr int kBullets = 300;
constexpr float kBulletSpeed = 15.f;
constexpr float kBulletTop = kHalfHeight + 0.3f;
// The field is 10 high and this adds 0.3 at each end: 10.6, the distance from -5.3 to kBulletTop
// at 5.3. At 0.3 units a step a bullet needs about 35 steps to cross it, so 8 or 9 of the 300 are
// put back in a step.
constexpr float kBulletSpan = 2.f * kHalfHeight + 0.6f;
// Acting for one 0.02 s step on a mass of 1, 520 gives 520 * 0.02 = 10.4 units/s before gravity.
constexpr float kKick = 520.f;  // upward force at each floor contact, as balls get in play
constexpr float kBallMass = 1.f;
constexpr int kWarmUpSteps = 400;

// The numbers serve our layer as layer indices and the bare world as bit positions: 1u << 8 is
// 0x100 for balls, then 0x200 for coins and 0x400 for bullets. The bare filters hold 16 bits, so a
// layer used there must stay below 16.
enum Layer { kDefault = 0, kBallLayer = 8, kCoinLayer = 9, kBulletLayer = 10 };

struct BallSpec {
    Vec2 at, velocity;
    float radius;
};
struct BulletSpec {
    Vec2 at;
};

struct Layout {
    std::vector<BallSpec> balls;
    std::vector<Vec2> coins;
    std::vector<BulletSpec> bullets;
    float coinRadius = 0.12f;
};

// Built once on first use and then shared read-only, so each scene starts from the same bodies.
// The random draws come from one generator in sequence; adding or reordering a draw changes what
// follows it and so the load being measured.
const Layout& SceneLayout() {
    static const Layout layout = [] {
        Layout l;
        Lcg rng;
        for (int i = 0; i < kBalls; ++i) {
            const float r = rng.Range(0.25f, 0.6f);
            // The radius is drawn first because it narrows the range of x, which keeps the ball
            // clear of the walls. Braced lists are evaluated left to right, so the draws for x, y
            // and horizontal speed keep a fixed order.
            l.balls.push_back(
                {{rng.Range(-kHalfWidth9By16 + r, kHalfWidth9By16 - r), rng.Range(0.f, 4.f)},
                 {rng.Range(-2.f, 2.f), 0.f},
                 r});
        }
        for (int i = 0; i < kCoins; ++i) {
            // Two rows of 20. The lower row's centres lie one radius above the floor, at -4.88,
            // and the upper row is 0.24 higher, one diameter. A pitch of 0.27 leaves gaps of 0.03,
            // and the 0.13 shift sets the upper coins over those gaps with nothing overlapping.
            // The last upper coin ends at x = 2.69, inside the wall at 2.81.
            const int row = i / 20, col = i % 20;
            l.coins.push_back({-kHalfWidth9By16 + l.coinRadius + 0.27f * static_cast<float>(col) +
                                   0.13f * static_cast<float>(row),
                               -kHalfHeight + l.coinRadius + 0.24f * static_cast<float>(row)});
        }
        // Heights are spread evenly, 10.6 / 300 = 0.035 apart, so the recycling work is spread
        // over the steps instead of coming in bursts. The last 8 start above 5.3 and are put back
        // on the first step.
        for (int i = 0; i < kBullets; ++i)
            l.bullets.push_back({{rng.Range(-kHalfWidth9By16, kHalfWidth9By16),
                                  -kHalfHeight + kBulletSpan * static_cast<float>(i) / kBullets}});
        return l;
    }();
    return layout;
}

// ------------------------------------------------------------------ our layer

// As a ball does in play: on touching the floor, stop falling and get the same kick.
struct Kicker : engine::Behaviour {
    // Walls and other balls are ignored. Clearing the vertical speed before the push makes the
    // kick independent of how fast the ball came down; otherwise the bounce would add to it.
    // Sideways speed is kept.
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        if (!c.gameObject->CompareTag("ground")) return;
        auto* rb = GetComponent<engine::Rigidbody2D>();
        rb->SetVelocity({rb->velocity().x, 0.f});
        rb->AddForce({0.f, kKick});
    }
};

class OurScene {
  public:
    // fastBullets is the sole difference between the two variants of our layer. Sizes and filters
    // set here have twins in BareScene, and a change to one side must be made on the other for the
    // comparison to hold.
    explicit OurScene(bool fastBullets) {
        using namespace engine;
        // The layer matrix is static state shared by all scenes, so it is reset before this
        // scene's pairs are set, and again in the destructor.
        Physics2D::ResetLayerCollisions();
        Physics2D::IgnoreLayerCollision(kBallLayer, kCoinLayer);
        Physics2D::IgnoreLayerCollision(kBulletLayer, kCoinLayer);
        const Layout& l = SceneLayout();
        // The top face lies at y = -5 and the box reaches one unit past each wall's inner face.
        // SetSize takes full sizes, while AddStaticBox in BareScene takes half extents. Kicker
        // looks for this tag.
        Box("floor", {0.f, -kHalfHeight - 0.5f}, {2.f * kHalfWidth9By16 + 2.f, 1.f})->tag =
            "ground";
        Box("left", {-kHalfWidth9By16 - 0.5f, 0.f}, {1.f, 2.f * kHalfHeight + 4.f});
        Box("right", {kHalfWidth9By16 + 0.5f, 0.f}, {1.f, 2.f * kHalfHeight + 4.f});
        for (const BallSpec& b : l.balls) {
            GameObject* go = GameObject::Create("ball");
            go->tag = "ball";
            go->layer = kBallLayer;
            go->transform().SetPosition(b.at);
            auto* rb = go->AddComponent<Rigidbody2D>();
            rb->SetGravityScale(0.7f);
            // The mass is the same for every radius, so one force gives all balls the same speed.
            rb->SetMass(kBallMass);
            rb->SetVelocity(b.velocity);
            auto* c = go->AddComponent<CircleCollider2D>();
            c->SetRadius(b.radius);
            c->SetFriction(0.f);
            c->SetBounciness(0.5f);
            go->AddComponent<Kicker>();
        }
        for (Vec2 at : l.coins) {
            GameObject* go = GameObject::Create("coin");
            go->layer = kCoinLayer;
            go->transform().SetPosition(at);
            go->AddComponent<Rigidbody2D>();
            go->AddComponent<CircleCollider2D>()->SetRadius(l.coinRadius);
        }
        for (const BulletSpec& b : l.bullets) {
            GameObject* go = GameObject::Create("bullet");
            go->tag = "bullet";
            go->layer = kBulletLayer;
            go->transform().SetPosition(b.at);
            auto* rb = go->AddComponent<Rigidbody2D>();
            rb->SetBodyType(RigidbodyType2D::Kinematic);
            // Chooses between the fast trigger path and leaving the bullet in Box2D.
            rb->SetFastTrigger(fastBullets);
            rb->SetVelocity({0.f, kBulletSpeed});
            auto* box = go->AddComponent<BoxCollider2D>();
            // The height of 0.3 equals the flight of one step, 15 * 0.02, so a bullet's successive
            // positions meet end to end without a gap.
            box->SetSize({0.08f, 0.3f});
            box->SetTrigger(true);
            _bullets.push_back(&go->transform());
        }
        _physics = &_world.System<PhysicsWorld>();
    }
    ~OurScene() { engine::Physics2D::ResetLayerCollisions(); }

    // Drives the physics system directly, without the rest of the engine's loop, so the time
    // measured is the recycling plus the physics step.
    void Step() {
        // What the bullets' own fixed update does: back to the bottom once above the top.
        for (engine::Transform* t : _bullets) {
            const Vec2 p = t->localPosition();
            // Subtracting the span keeps the overshoot: 5.35 becomes -5.25. Setting a fixed height
            // would slowly bunch the bullets together. They have no parent, so local and world
            // positions agree.
            if (p.y > kBulletTop) t->SetLocalPosition({p.x, p.y - kBulletSpan});
        }
        // The flag is global and is raised here by hand, since no engine loop does it for this
        // call. It must be lowered again afterwards.
        engine::Time::inFixedStep = true;
        _physics->OnFixedStep(kStep);
        engine::Time::inFixedStep = false;
    }
    engine::PhysicsWorld& physics() { return *_physics; }

  private:
    // No Rigidbody2D is added, which leaves the box as fixed scenery.
    engine::GameObject* Box(const char* name, Vec2 at, Vec2 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }

    engine::World _world;
    // Borrowed pointers, like those in _bullets; the scene deletes neither.
    engine::PhysicsWorld* _physics = nullptr;
    std::vector<engine::Transform*> _bullets;
};

// ------------------------------------------------------------------ bare Box2D

class BareScene {
  public:
    BareScene() : _box(b2Vec2(0.f, -9.81f)) {
        const Layout& l = SceneLayout();
        const b2Fixture* floor =
            _box.AddStaticBox({0.f, -kHalfHeight - 0.5f}, {kHalfWidth9By16 + 1.f, 0.5f}, 0.4f);
        _box.AddStaticBox({-kHalfWidth9By16 - 0.5f, 0.f}, {0.5f, kHalfHeight + 2.f}, 0.4f);
        _box.AddStaticBox({kHalfWidth9By16 + 0.5f, 0.f}, {0.5f, kHalfHeight + 2.f}, 0.4f);
        // The mask is every layer but the coins: ~0x200 cut to 16 bits is 0xFDFF.
        for (const BallSpec& b : l.balls)
            _box.AddCircle({.at = {b.at.x, b.at.y},
                            .velocity = {b.velocity.x, b.velocity.y},
                            .radius = b.radius,
                            .mass = kBallMass,
                            .bounce = 0.5f,
                            .angularDamping = 0.05f,
                            .gravityScale = 0.7f,
                            .filter = BareBox2D::Filter(
                                1u << kBallLayer, static_cast<uint16_t>(~(1u << kCoinLayer)))});
        // Box2D needs both masks to accept a pair, so refusing balls and bullets here (0xFAFF)
        // mirrors the two ignored pairs of our layer. Coins still meet each other, the floor and
        // the walls.
        for (Vec2 at : l.coins)
            _box.AddCircle({.at = {at.x, at.y},
                            .radius = l.coinRadius,
                            .friction = 0.4f,
                            .angularDamping = 0.05f,
                            .filter = BareBox2D::Filter(
                                1u << kCoinLayer, static_cast<uint16_t>(~((1u << kBallLayer) |
                                                                          (1u << kBulletLayer))))});
        // The mask admits other bullets, but Box2D makes no contact between two kinematic bodies,
        // so they cost no pairs among themselves.
        for (const BulletSpec& b : l.bullets)
            _box.AddBullet(
                {b.at.x, b.at.y}, {0.04f, 0.15f}, {0.f, kBulletSpeed},
                BareBox2D::Filter(1u << kBulletLayer, static_cast<uint16_t>(~(1u << kCoinLayer))));
        // Whatever begins to touch the floor gets the kick.
        _box.SetFloor(floor, 0xFFFF, kBalls);
    }

    void Step() {
        _box.RecycleBullets(kBulletTop, [](float y) { return y - kBulletSpan; });
        // Must come before the step: Box2D applies the force during it and clears it afterwards,
        // so a kick lasts one step. Passing true wakes the body, as a sleeping one would ignore
        // the force.
        _box.KickLanded([](b2Body* b) {
            b->SetLinearVelocity({b->GetLinearVelocity().x, 0.f});
            b->ApplyForceToCenter({0.f, kKick}, true);
        });
        _box.Step(kStep);
    }

  private:
    BareBox2D _box;
};

// ------------------------------------------------------------------ benchmarks

template <class Scene>
void Warm(Scene& scene) {
    // 400 steps are 8 simulated seconds, run before any timing or counting so that start-up growth
    // and the first landings stay out of the figures.
    for (int i = 0; i < kWarmUpSteps; ++i) scene.Step();
}

// Read before the counters are written: writing them allocates.
struct AllocationTally {
    AllocationTally(const AllocCounter::Scope& scope, uint64_t mallocsBefore)
        : news(scope.Allocations()),
          bytes(scope.AllocatedBytes()),
          mallocs(MallocCount() - mallocsBefore) {}
    void Report(benchmark::State& state) const {
        const double steps = static_cast<double>(state.iterations());
        // Divided as doubles so that rare allocations still show: 5 in 1,000 steps reads 0.005.
        state.counters["news/step"] = static_cast<double>(news) / steps;
        state.counters["bytes/step"] = static_cast<double>(bytes) / steps;
        // malloc also sees Box2D's own allocator, which does not go through operator new.
        state.counters["mallocs/step"] = static_cast<double>(mallocs) / steps;
    }
    uint64_t news, bytes, mallocs;
};

void BM_OurLayer_FastBullets(benchmark::State& state) {
    auto scene = std::make_unique<OurScene>(true);
    Warm(*scene);
    // Both counts start after the build and the warm-up, which therefore do not enter the per-step
    // figures.
    const uint64_t mallocs = MallocCount();
    AllocCounter::Scope scope;
    for (auto _ : state) scene->Step();
    AllocationTally(scope, mallocs).Report(state);
    const auto stats = scene->physics().stats();
    state.counters["fast_bodies"] = stats.fastBodies;
    state.counters["touching"] = stats.triggerPairs;
}
BENCHMARK(BM_OurLayer_FastBullets)->Unit(benchmark::kMicrosecond);

// Same bodies and steps as the fast variant, so the gap between the two times is what the fast
// path changes.
void BM_OurLayer_Box2DBullets(benchmark::State& state) {
    auto scene = std::make_unique<OurScene>(false);
    Warm(*scene);
    const uint64_t mallocs = MallocCount();
    AllocCounter::Scope scope;
    for (auto _ : state) scene->Step();
    AllocationTally(scope, mallocs).Report(state);
    state.counters["touching"] = scene->physics().stats().triggerPairs;
}
BENCHMARK(BM_OurLayer_Box2DBullets)->Unit(benchmark::kMicrosecond);

void BM_BareBox2D_SensorBullets(benchmark::State& state) {
    auto scene = std::make_unique<BareScene>();
    Warm(*scene);
    const uint64_t mallocs = MallocCount();
    AllocCounter::Scope scope;
    for (auto _ : state) scene->Step();
    AllocationTally(scope, mallocs).Report(state);
}
BENCHMARK(BM_BareBox2D_SensorBullets)->Unit(benchmark::kMicrosecond);

// Both worlds stepped alternately in the same loop, so that they share the machine's state,
// once as they run and once with Box2D's profile clock frozen; reports each one's mean step and
// their ratio both ways (the target is at most 0.3), and the profile's clock reads a step.
void BM_SideBySide(benchmark::State& state) {
    auto ours = std::make_unique<OurScene>(true);
    auto bare = std::make_unique<BareScene>();
    Warm(*ours);
    Warm(*bare);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, bareTime{}, oursFrozen{}, bareFrozen{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours->Step();
        const auto t1 = Clock::now();
        bare->Step();
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        bareTime += t2 - t1;
        Box2DProfileClock::Frozen frozen;
        const auto t3 = Clock::now();
        ours->Step();
        const auto t4 = Clock::now();
        bare->Step();
        const auto t5 = Clock::now();
        oursFrozen += t4 - t3;
        bareFrozen += t5 - t4;
    }
    constexpr int kCountedSteps = 100;
    uint64_t oursReads = 0, bareReads = 0;
    for (int i = 0; i < kCountedSteps; ++i) {
        {
            Box2DProfileClock::Counting reads;
            ours->Step();
            oursReads += reads.Reads();
        }
        Box2DProfileClock::Counting reads;
        bare->Step();
        bareReads += reads.Reads();
    }
    const double n = static_cast<double>(state.iterations());
    const auto us = [n](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / n;
    };
    state.counters["ours_us"] = us(oursTime);
    state.counters["box2d_us"] = us(bareTime);
    state.counters["ratio"] = us(oursTime) / us(bareTime);
    state.counters["ours_us_no_b2profile"] = us(oursFrozen);
    state.counters["box2d_us_no_b2profile"] = us(bareFrozen);
    state.counters["ratio_no_b2profile"] = us(oursFrozen) / us(bareFrozen);
    state.counters["b2_clock_reads/step"] = static_cast<double>(bareReads) / kCountedSteps;
    state.counters["ours_b2_clock_reads/step"] = static_cast<double>(oursReads) / kCountedSteps;
}
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

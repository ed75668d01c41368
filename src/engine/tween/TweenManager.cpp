/*
 * Finds the manager of the current world and starts new tweens in its pool. The starters share one
 * path: StartCommon supplies a slot index, the starter fills in what its kind needs, and the
 * returned handle pairs the index with the slot's generation. Punches and shakes build on
 * StartTransform and then add their shape. Lookups go through a one-entry cache shared by Get,
 * Find, the constructor and the destructor.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManagerInternals.h"

namespace engine {
namespace {

// Skips the world's system lookup on every starter call.
TweenManager* g_cachedManager = nullptr;
// Checked against the current world before the cached manager is used, so the two pointers must be
// set and cleared together.
World* g_cachedWorld = nullptr;

}  // namespace

TweenManager::TweenManager(World& world) {
    g_cachedManager = this;
    g_cachedWorld = &world;
}

TweenManager::~TweenManager() {
    // Another world's manager may hold the cache by now, and its entry must survive this
    // destruction.
    if (g_cachedManager == this) {
        g_cachedManager = nullptr;
        g_cachedWorld = nullptr;
    }
}

TweenManager& TweenManager::Get() {
    World& w = World::Current();
    if (g_cachedManager && g_cachedWorld == &w) return *g_cachedManager;
    TweenManager& m = w.System<TweenManager>();
    g_cachedManager = &m;
    g_cachedWorld = &w;
    return m;
}

TweenManager* TweenManager::Find() {
    World& w = World::Current();
    if (g_cachedManager && g_cachedWorld == &w) return g_cachedManager;
    TweenManager* m = w.FindSystem<TweenManager>();
    // A miss is not cached, so a manager made later is still found.
    if (m) {
        g_cachedManager = m;
        g_cachedWorld = &w;
    }
    return m;
}

// Zero is replaced because xorshift maps 0 to 0 and would repeat it for ever.
void TweenManager::SeedRandom(uint32_t seed) { _random = seed ? seed : 0x9E3779B9u; }

uint32_t TweenManager::NextRandom(uint32_t& state) const {
    // xorshift32: tiny state that fits in the slot.
    uint32_t x = state ? state : 0x2545F491u;
    // From state 1 the three steps give 8193, 8193 and 270369, which is both the result and the
    // next state.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

// ---- starters ---------------------------------------------------------------------------------

Tween TweenManager::StartTransform(TweenKind kind, Transform& transform, TweenValue end,
                                   float duration, RotateMode mode) {
    const uint32_t i = StartCommon(kind, duration);
    TweenSlot& s = S(i);
    s.transform = &transform;
    s.end = end;
    s.rotateMode = mode;
    // Registers the transform's game object as the target, so calls by target reach this tween.
    Retarget(i, TweenTargetId(&transform));
    return Tween(i, s.generation);
}

Tween TweenManager::StartPunch(TweenKind kind, Transform& transform, TweenValue punch,
                               float duration, int vibrato, float elasticity) {
    Tween t = StartTransform(kind, transform, punch, duration);
    TweenSlot& s = S(t._index);
    // vibrato is a rate per second: 10 over 0.5 seconds makes 5 segments, and very short punches
    // still get 2.
    s.segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * s.duration));
    s.shapeParam = std::clamp(elasticity, 0.f, 1.f);
    return t;
}

Tween TweenManager::StartShake(TweenKind kind, Transform& transform, TweenValue strength,
                               float duration, int vibrato, float randomness, bool fadeOut) {
    Tween t = StartTransform(kind, transform, strength, duration);
    TweenSlot& s = S(t._index);
    s.segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * s.duration));
    s.shapeParam = std::clamp(randomness, 0.f, 180.f);
    s.fadeOut = fadeOut;
    // Gives the shake its own seed, advancing the manager's generator by one draw.
    s.seed = NextRandom(_random);
    return t;
}

Tween TweenManager::StartAccessor(TweenValueType type, TweenGetter getter, TweenSetter setter,
                                  TweenValue end, float duration) {
    const uint32_t i = StartCommon(TweenKind::Custom, duration);
    TweenSlot& s = S(i);
    s.valueType = type;
    s.end = end;
    C(i).getter = std::move(getter);
    C(i).setter = std::move(setter);
    return Tween(i, s.generation);
}

Tween TweenManager::StartValue(TweenValueType type, TweenValue from, TweenValue to, float duration,
                               TweenSetter onStep) {
    const uint32_t i = StartCommon(TweenKind::Custom, duration);
    TweenSlot& s = S(i);
    s.valueType = type;
    s.start = from;
    s.end = to;
    // Both ends are given and no getter is stored, so the start must count as known.
    s.startKnown = true;
    C(i).setter = std::move(onStep);
    return Tween(i, s.generation);
}

Tween TweenManager::StartDelay(float seconds, TweenCallback callback, bool independentUpdate) {
    // A delayed call is a tween that animates nothing: the wait is its duration and the callback
    // its OnComplete.
    const uint32_t i = StartCommon(TweenKind::None, seconds);
    TweenSlot& s = S(i);
    s.independent = independentUpdate;
    SetCallback(i, kOnComplete, std::move(callback));
    return Tween(i, s.generation);
}

Sequence TweenManager::NewSequence() {
    // Starts with no length; appended parts are placed by this duration.
    const uint32_t i = StartCommon(TweenKind::Sequence, 0.f);
    TweenSlot& s = S(i);
    s.ease = Ease::Linear;
    return Sequence(i, s.generation);
}

}  // namespace engine

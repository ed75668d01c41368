#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSlot.h"

namespace engine {
namespace {

constexpr uint32_t kChunkBits = 8;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Generations are unique across managers, so a handle kept from an earlier world never matches
// a slot of a later one.
uint32_t g_nextGeneration = 1;
uint32_t NextGeneration() {
    const uint32_t g = g_nextGeneration++;
    if (g_nextGeneration == 0) g_nextGeneration = 1;
    return g;
}

// Skips the world's system lookup on every starter call.
TweenManager* g_cachedManager = nullptr;
World* g_cachedWorld = nullptr;

bool IsPunch(TweenKind k) {
    return k == TweenKind::PunchPosition || k == TweenKind::PunchScale || k == TweenKind::PunchRotation;
}
bool IsShake(TweenKind k) {
    return k == TweenKind::ShakePosition || k == TweenKind::ShakeScale || k == TweenKind::ShakeRotation;
}
bool IsRotation(TweenKind k) { return k == TweenKind::Rotation || k == TweenKind::LocalRotation; }
// Punches and shakes of the same channel of a transform share their start.
int Channel(TweenKind k) {
    switch (k) {
        case TweenKind::PunchPosition:
        case TweenKind::ShakePosition: return 1;
        case TweenKind::PunchScale:
        case TweenKind::ShakeScale: return 2;
        case TweenKind::PunchRotation:
        case TweenKind::ShakeRotation: return 3;
        default: return 0;
    }
}
// Kinds whose start value is read from their property.
bool HasValue(TweenKind k) {
    return k != TweenKind::None && k != TweenKind::Sequence && k != TweenKind::Callback &&
           !IsPunch(k) && !IsShake(k);
}

float TotalLength(const TweenSlot& s) {
    if (s.loops < 0) return kInfinity;
    return s.duration * static_cast<float>(s.loops);
}

}  // namespace

// A callback set while that very callback runs is stored once nothing runs.
struct TweenManager::PendingCallback {
    uint32_t slot;
    uint32_t generation;
    int which;
    TweenCallback callback;
};

TweenManager::TweenManager(World& world) {
    g_cachedManager = this;
    g_cachedWorld = &world;
}

TweenManager::~TweenManager() {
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
    if (m) {
        g_cachedManager = m;
        g_cachedWorld = &w;
    }
    return m;
}

void TweenManager::SeedRandom(uint32_t seed) { random_ = seed ? seed : 0x9E3779B9u; }

uint32_t TweenManager::NextRandom(uint32_t& state) const {
    // xorshift32: tiny state that fits in the slot.
    uint32_t x = state ? state : 0x2545F491u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

// ---- storage ----------------------------------------------------------------------------------

TweenSlot& TweenManager::S(uint32_t i) const { return slots_[i >> kChunkBits][i & (kChunkSize - 1)]; }

TweenSlotCallbacks& TweenManager::C(uint32_t i) const {
    return callbacks_[i >> kChunkBits][i & (kChunkSize - 1)];
}

TweenSlot* TweenManager::Resolve(const Tween& t) const {
    if (t.index_ >= capacity_) return nullptr;
    TweenSlot& s = S(t.index_);
    return (s.generation == t.generation_ && s.state == SlotState::Alive) ? &s : nullptr;
}

TweenSlot* TweenManager::ResolveTopLevel(const Tween& t) const {
    TweenSlot* s = Resolve(t);
    return (s && s->parent == kNoSlot) ? s : nullptr;
}

bool TweenManager::Alive(Root r) const {
    const TweenSlot& s = S(r.index);
    return s.generation == r.generation && s.state == SlotState::Alive;
}

void TweenManager::Grow() {
    // Chunks never move, so references to slots stay valid while callbacks start new tweens.
    slots_.push_back(std::make_unique<TweenSlot[]>(kChunkSize));
    callbacks_.push_back(std::make_unique<TweenSlotCallbacks[]>(kChunkSize));
    const uint32_t base = capacity_;
    capacity_ += kChunkSize;
    free_.reserve(capacity_);
    active_.reserve(capacity_);
    for (uint32_t k = kChunkSize; k-- > 0;) free_.push_back(base + k);
}

uint32_t TweenManager::Acquire() {
    if (free_.empty()) {
        // Reclaim killed slots first when enough have piled up; otherwise grow.
        if (busy_ == 0 && stale_ > 0 && stale_ * 8 >= active_.size()) Compact();
        if (free_.empty()) Grow();
    }
    const uint32_t i = free_.back();
    free_.pop_back();
    TweenSlot& s = S(i);
    s = TweenSlot{};
    s.generation = NextGeneration();
    s.state = SlotState::Alive;
    s.ease = defaultEase;
    return i;
}

uint32_t TweenManager::StartCommon(TweenKind kind, float duration) {
    const uint32_t i = Acquire();
    TweenSlot& s = S(i);
    s.kind = kind;
    s.duration = duration > 0.f ? duration : 0.f;
    s.activePos = static_cast<uint32_t>(active_.size());
    active_.push_back({i, nullptr});
    return i;
}

void TweenManager::Free(uint32_t i) {
    TweenSlot& s = S(i);
    for (uint32_t c = s.firstChild; c != kNoSlot;) {
        const uint32_t next = S(c).nextSibling;
        Free(c);
        c = next;
    }
    TweenSlotCallbacks& cb = C(i);
    for (auto& f : cb.on) f.Reset();
    cb.getter.Reset();
    cb.setter.Reset();
    s.target.Reset();
    s.transform = nullptr;
    s.firstChild = s.lastChild = kNoSlot;
    s.state = SlotState::Free;
    free_.push_back(i);
}

void TweenManager::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        const ActiveEntry e = active_[r];
        if (e.slot == kNoSlot) continue;
        TweenSlot& s = S(e.slot);
        if (s.state != SlotState::Alive) {
            Free(e.slot);
            continue;
        }
        s.activePos = static_cast<uint32_t>(w);
        active_[w++] = e;
    }
    active_.resize(w);
    stale_ = 0;
}

void TweenManager::Flush() {
    for (size_t k = 0; k < pending_.size(); ++k) {
        const uint32_t slot = pending_[k].slot;
        const int which = pending_[k].which;
        TweenCallback cb = std::move(pending_[k].callback);
        const TweenSlot& s = S(slot);
        if (s.generation == pending_[k].generation && s.state == SlotState::Alive)
            SetCallback(slot, which, std::move(cb));
    }
    pending_.clear();
    // The usual case outside the update: the tween just killed is the newest one.
    while (!active_.empty()) {
        const ActiveEntry e = active_.back();
        if (e.slot != kNoSlot && S(e.slot).state == SlotState::Alive) break;
        active_.pop_back();
        if (e.slot != kNoSlot) Free(e.slot);
        if (stale_ > 0) --stale_;
    }
    if (stale_ > 64 && stale_ * 2 > active_.size()) Compact();
}

void TweenManager::Retarget(uint32_t i, TweenTargetId target) {
    TweenSlot& s = S(i);
    s.targetId = target.id;
    s.target = target.object;
    s.watchesTarget = target.object != nullptr;
    if (s.parent == kNoSlot && s.activePos < active_.size() && active_[s.activePos].slot == i)
        active_[s.activePos].target = target.id;
}

// ---- starters ---------------------------------------------------------------------------------

Tween TweenManager::StartTransform(TweenKind kind, Transform& transform, TweenValue end,
                                   float duration, RotateMode mode) {
    const uint32_t i = StartCommon(kind, duration);
    TweenSlot& s = S(i);
    s.transform = &transform;
    s.end = end;
    s.rotateMode = mode;
    Retarget(i, TweenTargetId(&transform));
    return Tween(i, s.generation);
}

Tween TweenManager::StartPunch(TweenKind kind, Transform& transform, TweenValue punch,
                               float duration, int vibrato, float elasticity) {
    Tween t = StartTransform(kind, transform, punch, duration);
    TweenSlot& s = S(t.index_);
    s.segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * s.duration));
    s.shapeParam = std::clamp(elasticity, 0.f, 1.f);
    return t;
}

Tween TweenManager::StartShake(TweenKind kind, Transform& transform, TweenValue strength,
                               float duration, int vibrato, float randomness, bool fadeOut) {
    Tween t = StartTransform(kind, transform, strength, duration);
    TweenSlot& s = S(t.index_);
    s.segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * s.duration));
    s.shapeParam = std::clamp(randomness, 0.f, 180.f);
    s.fadeOut = fadeOut;
    s.seed = NextRandom(random_);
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
    s.startKnown = true;
    C(i).setter = std::move(onStep);
    return Tween(i, s.generation);
}

Tween TweenManager::StartDelay(float seconds, TweenCallback callback, bool independentUpdate) {
    const uint32_t i = StartCommon(TweenKind::None, seconds);
    TweenSlot& s = S(i);
    s.independent = independentUpdate;
    SetCallback(i, kOnComplete, std::move(callback));
    return Tween(i, s.generation);
}

Sequence TweenManager::NewSequence() {
    const uint32_t i = StartCommon(TweenKind::Sequence, 0.f);
    TweenSlot& s = S(i);
    s.ease = Ease::Linear;
    return Sequence(i, s.generation);
}

// ---- properties -------------------------------------------------------------------------------

TweenValue TweenManager::Read(uint32_t i) {
    TweenSlot& s = S(i);
    Transform* t = s.transform;
    switch (s.kind) {
        case TweenKind::Position: return ToTweenValue(t->position());
        case TweenKind::LocalPosition:
        case TweenKind::PunchPosition:
        case TweenKind::ShakePosition: return ToTweenValue(t->localPosition());
        case TweenKind::PositionX: return ToTweenValue(t->position().x);
        case TweenKind::PositionY: return ToTweenValue(t->position().y);
        case TweenKind::LocalPositionX: return ToTweenValue(t->localPosition().x);
        case TweenKind::LocalPositionY: return ToTweenValue(t->localPosition().y);
        case TweenKind::Rotation: return ToTweenValue(t->rotation());
        case TweenKind::LocalRotation:
        case TweenKind::PunchRotation:
        case TweenKind::ShakeRotation: return ToTweenValue(t->localRotation());
        case TweenKind::LocalScale:
        case TweenKind::PunchScale:
        case TweenKind::ShakeScale: return ToTweenValue(t->localScale());
        case TweenKind::LocalScaleX: return ToTweenValue(t->localScale().x);
        case TweenKind::LocalScaleY: return ToTweenValue(t->localScale().y);
        case TweenKind::Custom: {
            TweenSlotCallbacks& c = C(i);
            return c.getter ? c.getter() : s.start;
        }
        case TweenKind::None:
        case TweenKind::Sequence:
        case TweenKind::Callback: break;
    }
    return {};
}

void TweenManager::Write(uint32_t i, const TweenValue& v) {
    TweenSlot& s = S(i);
    Transform* t = s.transform;
    switch (s.kind) {
        case TweenKind::Position: t->SetPosition({v.x, v.y}); break;
        case TweenKind::LocalPosition:
        case TweenKind::PunchPosition:
        case TweenKind::ShakePosition: t->SetLocalPosition({v.x, v.y}); break;
        case TweenKind::PositionX: {
            Vec2 p = t->position();
            p.x = v.x;
            t->SetPosition(p);
            break;
        }
        case TweenKind::PositionY: {
            Vec2 p = t->position();
            p.y = v.x;
            t->SetPosition(p);
            break;
        }
        case TweenKind::LocalPositionX: t->SetLocalPosition({v.x, t->localPosition().y}); break;
        case TweenKind::LocalPositionY: t->SetLocalPosition({t->localPosition().x, v.x}); break;
        case TweenKind::Rotation: t->SetRotation(v.x); break;
        case TweenKind::LocalRotation:
        case TweenKind::PunchRotation:
        case TweenKind::ShakeRotation: t->SetLocalRotation(v.x); break;
        case TweenKind::LocalScale:
        case TweenKind::PunchScale:
        case TweenKind::ShakeScale: t->SetLocalScale(Vec2{v.x, v.y}); break;
        case TweenKind::LocalScaleX: t->SetLocalScale(Vec2{v.x, t->localScale().y}); break;
        case TweenKind::LocalScaleY: t->SetLocalScale(Vec2{t->localScale().x, v.x}); break;
        case TweenKind::Custom: {
            TweenSlotCallbacks& c = C(i);
            if (!c.setter) break;
            if (s.valueType == TweenValueType::Alpha && c.getter) {
                TweenValue current = c.getter();
                current.w = v.w;
                c.setter(current);
            } else {
                c.setter(v);
            }
            break;
        }
        case TweenKind::None:
        case TweenKind::Sequence:
        case TweenKind::Callback: break;
    }
}

void TweenManager::Apply(uint32_t i) {
    TweenSlot& s = S(i);
    if (!HasValue(s.kind) && !IsPunch(s.kind) && !IsShake(s.kind)) return;
    if (s.watchesTarget && !s.target) return;  // destroyed by a callback just now
    float u = s.duration > 0.f ? s.position / s.duration : 1.f;
    if (s.loopType == LoopType::Yoyo && (s.loop & 1)) u = 1.f - u;
    if (!HasValue(s.kind)) {
        Write(i, s.start + PunchShakeOffset(s, u));
        return;
    }
    const float e = Easing::Evaluate(s.ease, u, s.easeParam, s.easePeriod);
    TweenValue v;
    if (s.loopType == LoopType::Incremental && s.loop > 0)
        v = s.start + s.change * (e + static_cast<float>(s.loop));
    else if (e == 1.f)
        v = s.end;  // exact end value, free of rounding
    else if (e == 0.f)
        v = s.start;
    else
        v = s.start + s.change * e;
    Write(i, v);
}

// Punches and shakes follow `segments` straight legs from point to point, each leg eased on its
// own; the last point is the start itself. With fade-out (always for punches) later legs are
// longer and smaller, like a spring settling.
TweenValue TweenManager::PunchShakeOffset(TweenSlot& s, float u) {
    const int n = s.segments;
    const bool weighted = IsPunch(s.kind) || s.fadeOut;
    int seg;
    float c0, c1;
    if (weighted) {
        // Leg k lasts in proportion to k + 1; legs 0..k-1 end at k(k+1) / (n(n+1)).
        const float denom = static_cast<float>(n) * static_cast<float>(n + 1);
        const float target = u * denom;
        int m = static_cast<int>(std::ceil((std::sqrt(1.f + 4.f * target) - 1.f) * 0.5f));
        m = std::clamp(m, 1, n);
        while (m < n && static_cast<float>(m) * static_cast<float>(m + 1) < target) ++m;
        while (m > 1 && static_cast<float>(m - 1) * static_cast<float>(m) >= target) --m;
        seg = m - 1;
        c0 = static_cast<float>(seg) * static_cast<float>(seg + 1) / denom;
        c1 = static_cast<float>(m) * static_cast<float>(m + 1) / denom;
    } else {
        seg = std::min(n - 1, static_cast<int>(u * static_cast<float>(n)));
        c0 = static_cast<float>(seg) / static_cast<float>(n);
        c1 = static_cast<float>(seg + 1) / static_cast<float>(n);
    }
    float local = c1 > c0 ? (u - c0) / (c1 - c0) : 1.f;
    local = std::clamp(local, 0.f, 1.f);
    const float e = Easing::Evaluate(s.ease, local, s.easeParam, s.easePeriod);
    TweenValue a, b;
    if (IsPunch(s.kind)) {
        a = PunchPoint(s, seg - 1);
        b = PunchPoint(s, seg);
    } else {
        ShakeSegment(s, seg);
        a = s.segFrom;
        b = s.segTo;
    }
    return a + (b - a) * e;
}

TweenValue TweenManager::PunchPoint(const TweenSlot& s, int i) const {
    const int n = s.segments;
    if (i < 0 || i >= n - 1) return {};
    const float magnitude = std::sqrt(s.end.x * s.end.x + s.end.y * s.end.y);
    if (magnitude <= 0.f) return {};
    if (i == 0) return s.end;
    const float left = magnitude * (1.f - static_cast<float>(i) / static_cast<float>(n));
    const TweenValue dir = s.end * (1.f / magnitude);
    if (i & 1) return dir * -std::min(magnitude, left * s.shapeParam);
    return dir * std::min(magnitude, left);
}

// Shake points come from the tween's own generator in order; the current leg is kept and
// recomputed from the seed only when time goes backwards.
void TweenManager::ShakeSegment(TweenSlot& s, int i) {
    if (i < s.segIndex) {
        s.segIndex = -1;
        s.rng = s.seed;
        s.segFrom = s.segTo = TweenValue{};
    }
    const int n = s.segments;
    auto uniform = [this, &s](float lo, float hi) {
        const float r = static_cast<float>(NextRandom(s.rng) >> 8) * (1.f / 16777216.f);
        return lo + (hi - lo) * r;
    };
    while (s.segIndex < i) {
        const int k = ++s.segIndex;
        s.segFrom = s.segTo;
        if (k >= n - 1) {
            s.segTo = TweenValue{};
            continue;
        }
        if (k == 0)
            s.angle = uniform(0.f, 360.f);
        else
            s.angle = s.angle - 180.f + uniform(-s.shapeParam, s.shapeParam);
        const float fade = s.fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(n) : 1.f;
        const float rad = s.angle * 0.017453292519943295f;
        if (s.kind == TweenKind::ShakeRotation)
            s.segTo = TweenValue{s.end.x * std::cos(rad) * fade, 0.f, 0.f, 0.f};
        else
            s.segTo = TweenValue{s.end.x * std::cos(rad) * fade, s.end.y * std::sin(rad) * fade, 0.f, 0.f};
    }
}

// ---- running ----------------------------------------------------------------------------------

void TweenManager::OnUpdate(float dt) { Update(dt, Time::unscaledDeltaTime); }

void TweenManager::Update(float dt, float unscaledDt) {
    {
        BusyScope busy(*this);
        // Tweens started by callbacks during this pass are appended and wait for the next frame.
        const size_t count = active_.size();
        for (size_t k = 0; k < count; ++k) {
            const uint32_t i = active_[k].slot;
            if (i == kNoSlot) continue;
            const TweenSlot& s = S(i);
            if (s.state != SlotState::Alive || !s.playing) continue;
            Step(i, s.independent ? unscaledDt : dt);
        }
    }
    // Release what this frame killed; nothing runs now (unless called from inside a callback).
    if (busy_ == 0 && stale_ > 0) Compact();
}

bool TweenManager::Invoke(uint32_t i, int which, Root root) {
    TweenSlot& s = S(i);
    const uint8_t bit = static_cast<uint8_t>(1u << which);
    if (!(s.callbackMask & bit)) return Alive(root);
    // The busy scope closes last: its flush may then store callbacks set during this one.
    BusyScope busy(*this);
    const uint8_t wasRunning = s.runningMask & bit;
    s.runningMask |= bit;
    struct Restore {
        TweenSlot& s;
        uint8_t bit, was;
        ~Restore() { s.runningMask = static_cast<uint8_t>((s.runningMask & ~bit) | was); }
    } restore{s, bit, wasRunning};
    C(i).on[which]();
    return Alive(root);
}

// Captures the start (after the delay, as late as possible) and sends OnStart.
bool TweenManager::StartSlot(uint32_t i, bool fire, Root root) {
    TweenSlot& s = S(i);
    s.started = true;
    if (HasValue(s.kind)) {
        if (!s.startKnown) s.start = Read(i);
        if (s.relative) {
            s.end = s.start + s.end;
            s.relative = false;
        } else if (IsRotation(s.kind)) {
            if (s.rotateMode == RotateMode::Fast) {
                // Start from the angle equal to the current one that lies within half a turn.
                s.start.x = s.end.x - std::remainder(s.end.x - s.start.x, 360.f);
            } else {
                s.start.x = std::fmod(s.start.x, 360.f);
                if (s.start.x < 0.f) s.start.x += 360.f;
            }
        }
        if (s.valueType == TweenValueType::Alpha) {
            s.end.x = s.start.x;
            s.end.y = s.start.y;
            s.end.z = s.start.z;
        }
        s.change = s.end - s.start;
    } else if (IsPunch(s.kind) || IsShake(s.kind)) {
        s.start = Read(i);
        const int channel = Channel(s.kind);
        for (const ActiveEntry& e : active_) {
            if (e.slot == kNoSlot || e.slot == i) continue;
            const TweenSlot& o = S(e.slot);
            if (o.state == SlotState::Alive && o.started && o.transform == s.transform &&
                Channel(o.kind) == channel) {
                s.start = o.start;
                break;
            }
        }
        s.segIndex = -1;
        s.rng = s.seed;
        s.segFrom = s.segTo = TweenValue{};
    }
    if (fire) return Invoke(i, kOnStart, root);
    return Alive(root);
}

void TweenManager::Step(uint32_t i, float dt) {
    TweenSlot& s = S(i);
    const Root root{i, s.generation};
    if (s.complete) return;
    if (s.watchesTarget && !s.target) {
        KillSlot(i, true);  // the target is gone: end without completing
        return;
    }
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) return;
        dt = s.delayElapsed - s.delay;
        s.delayElapsed = s.delay;
    }
    if (!s.started) {
        if (!StartSlot(i, true, root)) return;
    } else if (dt <= 0.f && s.duration > 0.f) {
        return;
    }
    if (s.kind == TweenKind::Sequence)
        AdvanceSequence(i, dt, kFireAll, root);
    else
        AdvanceTweener(i, dt);
}

void TweenManager::AdvanceTweener(uint32_t i, float dt) {
    TweenSlot& s = S(i);
    const Root root{i, s.generation};
    const float d = s.duration;
    int steps = 0;
    bool completes = false;
    if (d <= 0.f) {
        steps = 1;
        completes = true;
        s.loop = (s.loops > 0 ? s.loops : 1) - 1;
        s.position = 0.f;
    } else {
        s.position += dt;
        if (s.position >= d) {
            const float n = std::floor(s.position / d);
            if (s.loops >= 0 && static_cast<float>(s.loop) + n >= static_cast<float>(s.loops)) {
                steps = s.loops - s.loop;
                s.loop = s.loops - 1;
                s.position = d;
                completes = true;
            } else {
                steps = static_cast<int>(n);
                s.loop += steps;
                s.position = std::clamp(s.position - n * d, 0.f, d);
            }
        }
    }
    Apply(i);
    if (!Invoke(i, kOnUpdate, root)) return;
    for (int k = 0; k < steps; ++k)
        if (!Invoke(i, kOnStepComplete, root)) return;
    if (completes) Finish(i, true);
}

float TweenManager::TimelineAt(const TweenSlot& s) const {
    const float d = s.duration;
    float t = s.position;
    if (s.loopType == LoopType::Yoyo && (s.loop & 1)) t = d - t;
    if (s.ease == Ease::Linear || d <= 0.f) return t;
    return d * Easing::Evaluate(s.ease, t / d, s.easeParam, s.easePeriod);
}

// Moves a sequence's time on by `dt`, loop by loop: at the end of a restarting loop the children
// are put back to their start values (last first) before the next loop plays them again.
bool TweenManager::AdvanceSequence(uint32_t i, float dt, uint8_t fire, Root root) {
    TweenSlot& s = S(i);
    const bool internal = (fire & kFireInternal) != 0;
    const bool progress = (fire & kFireProgress) != 0;
    const float d = s.duration;
    bool completes = false;
    if (d <= 0.f) {
        s.position = 0.f;
        if (!MoveChildren(i, 0.f, internal, root)) return false;
        s.loop = (s.loops > 0 ? s.loops : 1) - 1;
        if (progress && !Invoke(i, kOnStepComplete, root)) return false;
        completes = true;
    } else {
        float p = s.position + dt;
        int guard = 0;
        for (;;) {
            s.position = std::min(p, d);
            if (!MoveChildren(i, TimelineAt(s), internal, root)) return false;
            if (p < d) break;
            if (progress && !Invoke(i, kOnStepComplete, root)) return false;
            if (s.loops >= 0 && s.loop + 1 >= s.loops) {
                s.position = d;
                completes = true;
                break;
            }
            ++s.loop;
            p -= d;
            s.position = 0.f;
            if (s.loopType != LoopType::Yoyo && !RewindChildren(i, root)) return false;
            if (++guard > 10000 && std::isfinite(p)) p = std::fmod(p, d);
        }
    }
    if (progress && !Invoke(i, kOnUpdate, root)) return false;
    if (completes) {
        if (s.parent != kNoSlot) {
            if (!s.complete) {
                s.complete = true;
                if ((fire & kFireComplete) && !Invoke(i, kOnComplete, root)) return false;
            }
        } else {
            Finish(i, (fire & kFireComplete) != 0);
        }
    }
    return Alive(root);
}

bool TweenManager::RewindChildren(uint32_t i, Root root) { return MoveChildren(i, 0.f, false, root); }

// Brings every child of a sequence to timeline position `to`. Forward, children are visited in
// order and only once reached (so their start values are captured when they begin); backward, in
// reverse order, so that tweens of the same property end at the earliest one's start.
bool TweenManager::MoveChildren(uint32_t i, float to, bool fire, Root root) {
    TweenSlot& s = S(i);
    const float from = s.timeline;
    s.timeline = to;
    if (to >= from) {
        for (uint32_t c = s.firstChild; c != kNoSlot; c = S(c).nextSibling) {
            TweenSlot& ch = S(c);
            if (ch.kind == TweenKind::Callback) {
                if (!ch.done && ch.seqStart <= to) {
                    ch.done = true;
                    if (fire && !Invoke(c, kOnComplete, root)) return false;
                }
                continue;
            }
            float local = to - ch.seqStart;
            if (local < 0.f) continue;
            if (local > ch.seqLength) local = ch.seqLength;
            if (ch.started && ch.childTime == local) continue;
            if (!GotoChild(c, local, fire, root)) return false;
        }
    } else {
        for (uint32_t c = s.lastChild; c != kNoSlot; c = S(c).prevSibling) {
            TweenSlot& ch = S(c);
            if (ch.kind == TweenKind::Callback) {
                if (ch.done && ch.seqStart >= to) {
                    ch.done = false;
                    if (fire && !Invoke(c, kOnComplete, root)) return false;
                }
                continue;
            }
            if (!ch.started) continue;
            const float local = std::clamp(to - ch.seqStart, 0.f, ch.seqLength);
            if (ch.childTime == local) continue;
            if (!GotoChild(c, local, fire, root)) return false;
        }
    }
    return true;
}

bool TweenManager::GotoChild(uint32_t c, float local, bool fire, Root root) {
    TweenSlot& ch = S(c);
    if (ch.watchesTarget && !ch.target) {
        KillSlot(root.index, true);  // a part lost its target: the whole sequence ends silently
        return false;
    }
    if (!ch.started && !StartSlot(c, fire, root)) return false;
    const float previous = ch.childTime;
    ch.childTime = local;
    if (ch.kind == TweenKind::Sequence) {
        const uint8_t flags = fire ? kFireAll : 0;
        if (local >= previous) return AdvanceSequence(c, local - previous, flags, root);
        ch.loop = 0;
        ch.position = 0.f;
        ch.complete = false;
        if (!RewindChildren(c, root)) return false;
        return AdvanceSequence(c, local, 0, root);
    }
    const float d = ch.duration;
    const bool atEnd = local >= ch.seqLength;
    if (atEnd) {
        ch.loop = (ch.loops > 0 ? ch.loops : 1) - 1;
        ch.position = d;
    } else {
        const float n = d > 0.f ? std::floor(local / d) : 0.f;
        ch.loop = static_cast<int32_t>(n);
        ch.position = local - n * d;
    }
    Apply(c);
    if (fire && !Invoke(c, kOnUpdate, root)) return false;
    if (atEnd) {
        if (!ch.complete) {
            ch.complete = true;
            if (fire && !Invoke(c, kOnComplete, root)) return false;
        }
    } else {
        ch.complete = false;
    }
    return true;
}

void TweenManager::Finish(uint32_t i, bool fireComplete) {
    TweenSlot& s = S(i);
    const Root root{i, s.generation};
    s.complete = true;
    s.playing = false;
    if (fireComplete && !Invoke(i, kOnComplete, root)) return;
    // OnComplete may have restarted it.
    if (s.autoKill && s.complete) KillSlot(i, true);
}

void TweenManager::KillSlot(uint32_t i, bool fireOnKill) {
    TweenSlot& s = S(i);
    if (s.state != SlotState::Alive) return;
    BusyScope busy(*this);
    s.state = SlotState::Dead;
    s.generation = NextGeneration();
    s.playing = false;
    // Parts of a sequence die with it, silently; their slots are released together.
    for (uint32_t c = s.firstChild; c != kNoSlot; c = S(c).nextSibling) {
        if (S(c).kind == TweenKind::Sequence) KillSlot(c, false);
        S(c).state = SlotState::Dead;
        S(c).generation = NextGeneration();
    }
    if (s.parent == kNoSlot) ++stale_;
    // The slot is dead already, so handles cannot touch its callbacks while this one runs.
    if (fireOnKill && (s.callbackMask & (1u << kOnKill))) C(i).on[kOnKill]();
}

void TweenManager::CompleteSlot(uint32_t i, bool withCallbacks) {
    TweenSlot& s = S(i);
    if (s.loops < 0 || s.complete || s.parent != kNoSlot) return;
    BusyScope busy(*this);
    const Root root{i, s.generation};
    s.delayElapsed = s.delay;
    if (!s.started && !StartSlot(i, true, root)) return;
    if (s.kind == TweenKind::Sequence) {
        const uint8_t flags = static_cast<uint8_t>(kFireComplete | (withCallbacks ? kFireInternal : 0));
        AdvanceSequence(i, kInfinity, flags, root);
        return;
    }
    s.loop = (s.loops > 0 ? s.loops : 1) - 1;
    s.position = s.duration;
    if (s.watchesTarget && !s.target) {
        KillSlot(i, true);
        return;
    }
    Apply(i);
    Finish(i, true);
}

void TweenManager::GotoSlot(uint32_t i, float time, bool andPlay) {
    TweenSlot& s = S(i);
    if (s.parent != kNoSlot) return;
    BusyScope busy(*this);
    const Root root{i, s.generation};
    if (s.watchesTarget && !s.target) {
        KillSlot(i, true);
        return;
    }
    s.delayElapsed = s.delay;
    if (!s.started && !StartSlot(i, true, root)) return;
    const float total = TotalLength(s);
    time = std::max(0.f, time);
    const bool toEnd = time >= total;
    if (s.kind == TweenKind::Sequence) {
        const float current = static_cast<float>(s.loop) * s.duration + s.position;
        if (toEnd || time >= current) {
            s.complete = false;
            if (!AdvanceSequence(i, toEnd ? kInfinity : time - current, kFireComplete, root)) return;
        } else {
            s.loop = 0;
            s.position = 0.f;
            s.complete = false;
            if (!RewindChildren(i, root)) return;
            if (!AdvanceSequence(i, time, kFireComplete, root)) return;
        }
        if (!toEnd) s.playing = andPlay;
        return;
    }
    if (toEnd) {
        s.loop = (s.loops > 0 ? s.loops : 1) - 1;
        s.position = s.duration;
        Apply(i);
        Finish(i, true);
        return;
    }
    const float n = s.duration > 0.f ? std::floor(time / s.duration) : 0.f;
    s.loop = static_cast<int32_t>(n);
    s.position = time - n * s.duration;
    s.complete = false;
    Apply(i);
    s.playing = andPlay;
}

void TweenManager::RestartSlot(uint32_t i, bool includeDelay) {
    TweenSlot& s = S(i);
    if (s.parent != kNoSlot) return;
    BusyScope busy(*this);
    const Root root{i, s.generation};
    s.delayElapsed = includeDelay ? 0.f : s.delay;
    s.playing = true;
    s.complete = false;
    if (!s.started) return;
    if (s.watchesTarget && !s.target) {
        KillSlot(i, true);
        return;
    }
    s.loop = 0;
    s.position = 0.f;
    if (s.kind == TweenKind::Sequence)
        RewindChildren(i, root);
    else
        Apply(i);
}

void TweenManager::SetCallback(uint32_t i, int which, TweenCallback cb) {
    TweenSlot& s = S(i);
    const uint8_t bit = static_cast<uint8_t>(1u << which);
    if (s.runningMask & bit) {
        // Replacing the callback that is running now would destroy it under its own feet.
        pending_.push_back({i, s.generation, which, std::move(cb)});
        return;
    }
    TweenCallback& slot = C(i).on[which];
    slot = std::move(cb);
    if (slot)
        s.callbackMask |= bit;
    else
        s.callbackMask &= static_cast<uint8_t>(~bit);
}

// ---- sequences --------------------------------------------------------------------------------

void TweenManager::Nest(uint32_t sequence, uint32_t child, float at) {
    TweenSlot& seq = S(sequence);
    TweenSlot& ch = S(child);
    if (seq.started || child == sequence || ch.parent != kNoSlot) return;
    for (uint32_t a = seq.parent; a != kNoSlot; a = S(a).parent)
        if (a == child) return;  // a sequence cannot hold its own ancestor
    // It leaves the active list: from now on only its sequence moves it.
    if (ch.activePos < active_.size() && active_[ch.activePos].slot == child) {
        active_[ch.activePos].slot = kNoSlot;
        ++stale_;
    }
    ch.activePos = kNoSlot;
    ch.parent = sequence;
    ch.prevSibling = seq.lastChild;
    ch.nextSibling = kNoSlot;
    if (seq.lastChild != kNoSlot)
        S(seq.lastChild).nextSibling = child;
    else
        seq.firstChild = child;
    seq.lastChild = child;
    at = std::max(0.f, at);
    ch.seqStart = at + ch.delay;
    ch.delay = ch.delayElapsed = 0.f;
    if (ch.loops < 0) ch.loops = 1;  // an endless loop would never let the sequence end
    ch.seqLength = ch.duration * static_cast<float>(ch.loops);
    ch.loop = 0;
    ch.position = 0.f;
    ch.childTime = 0.f;
    ch.playing = true;
    ch.complete = false;
    seq.duration = std::max(seq.duration, ch.seqStart + ch.seqLength);
    seq.lastInsert = at;
}

void TweenManager::NestCallback(uint32_t sequence, float at, TweenCallback cb) {
    if (S(sequence).started) return;
    const uint32_t c = Acquire();
    TweenSlot& ch = S(c);
    ch.kind = TweenKind::Callback;
    SetCallback(c, kOnComplete, std::move(cb));
    TweenSlot& seq = S(sequence);
    ch.parent = sequence;
    ch.prevSibling = seq.lastChild;
    if (seq.lastChild != kNoSlot)
        S(seq.lastChild).nextSibling = c;
    else
        seq.firstChild = c;
    seq.lastChild = c;
    ch.seqStart = std::max(0.f, at);
    seq.duration = std::max(seq.duration, ch.seqStart);
}

// ---- by target ----------------------------------------------------------------------------------

int TweenManager::Kill(TweenTargetId target, bool complete) {
    if (!target.id) return 0;
    BusyScope busy(*this);
    int n = 0;
    const size_t count = active_.size();
    for (size_t k = 0; k < count; ++k) {
        const ActiveEntry e = active_[k];
        if (e.slot == kNoSlot || e.target != target.id || S(e.slot).state != SlotState::Alive) continue;
        if (complete) CompleteSlot(e.slot, false);
        KillSlot(e.slot, true);
        ++n;
    }
    return n;
}

int TweenManager::KillOwn(TweenTargetId target, bool complete) {
    if (!target.id) return 0;
    BusyScope busy(*this);
    int n = 0;
    const size_t count = active_.size();
    for (size_t k = 0; k < count; ++k) {
        const ActiveEntry e = active_[k];
        if (e.slot == kNoSlot || e.target != target.id || S(e.slot).state != SlotState::Alive) continue;
        if (S(e.slot).transform) continue;
        if (complete) CompleteSlot(e.slot, false);
        KillSlot(e.slot, true);
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    BusyScope busy(*this);
    int n = 0;
    const size_t count = active_.size();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t i = active_[k].slot;
        if (i == kNoSlot || S(i).state != SlotState::Alive) continue;
        if (complete) CompleteSlot(i, false);
        KillSlot(i, true);
        ++n;
    }
    return n;
}

int TweenManager::Pause(TweenTargetId target) {
    if (!target.id) return 0;
    int n = 0;
    for (const ActiveEntry& e : active_) {
        if (e.slot == kNoSlot || e.target != target.id) continue;
        TweenSlot& s = S(e.slot);
        if (s.state != SlotState::Alive || !s.playing) continue;
        s.playing = false;
        ++n;
    }
    return n;
}

int TweenManager::Play(TweenTargetId target) {
    if (!target.id) return 0;
    int n = 0;
    for (const ActiveEntry& e : active_) {
        if (e.slot == kNoSlot || e.target != target.id) continue;
        TweenSlot& s = S(e.slot);
        if (s.state != SlotState::Alive || s.playing || s.complete) continue;
        s.playing = true;
        ++n;
    }
    return n;
}

int TweenManager::PauseAll() {
    int n = 0;
    for (const ActiveEntry& e : active_) {
        if (e.slot == kNoSlot) continue;
        TweenSlot& s = S(e.slot);
        if (s.state == SlotState::Alive && s.playing) {
            s.playing = false;
            ++n;
        }
    }
    return n;
}

int TweenManager::PlayAll() {
    int n = 0;
    for (const ActiveEntry& e : active_) {
        if (e.slot == kNoSlot) continue;
        TweenSlot& s = S(e.slot);
        if (s.state == SlotState::Alive && !s.playing && !s.complete) {
            s.playing = true;
            ++n;
        }
    }
    return n;
}

bool TweenManager::IsTweening(TweenTargetId target, bool alsoCheckIfPlaying) const {
    if (!target.id) return false;
    for (const ActiveEntry& e : active_) {
        if (e.slot == kNoSlot || e.target != target.id) continue;
        const TweenSlot& s = S(e.slot);
        if (s.state != SlotState::Alive) continue;
        if (!alsoCheckIfPlaying || (s.playing && !s.complete)) return true;
    }
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const ActiveEntry& e : active_)
        if (e.slot != kNoSlot && S(e.slot).state == SlotState::Alive) ++n;
    return n;
}

}  // namespace engine

// TweenManager: slot storage: chunks that never move, the free list, the active list.
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManagerInternals.h"

namespace engine {

using namespace tween_detail;

namespace {

// Generations are unique across managers, so a handle kept from an earlier world never matches
// a slot of a later one.
uint32_t g_nextGeneration = 1;

}  // namespace

uint32_t tween_detail::NextGeneration() {
    const uint32_t g = g_nextGeneration++;
    if (g_nextGeneration == 0) g_nextGeneration = 1;
    return g;
}

TweenSlot* TweenManager::Resolve(const Tween& t) const {
    if (t._index >= _capacity) return nullptr;
    TweenSlot& s = S(t._index);
    return (s.generation == t._generation && s.state == SlotState::Alive) ? &s : nullptr;
}

TweenSlot* TweenManager::ResolveTopLevel(const Tween& t) const {
    TweenSlot* s = Resolve(t);
    return (s && s->parent == kNoSlot) ? s : nullptr;
}

void TweenManager::Grow() {
    // Chunks never move, so references to slots stay valid while callbacks start new tweens.
    _slots.push_back(std::make_unique<TweenSlot[]>(kChunkSize));
    _callbacks.push_back(std::make_unique<TweenSlotCallbacks[]>(kChunkSize));
    const uint32_t base = _capacity;
    _capacity += kChunkSize;
    _free.reserve(_capacity);
    _active.reserve(_capacity);
    for (uint32_t k = kChunkSize; k-- > 0;) _free.push_back(base + k);
}

uint32_t TweenManager::Acquire() {
    if (_free.empty()) {
        // Reclaim killed slots first when enough have piled up; otherwise grow.
        if (_busy == 0 && _stale > 0 && _stale * 8 >= _active.size()) Compact();
        if (_free.empty()) Grow();
    }
    const uint32_t i = _free.back();
    _free.pop_back();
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
    s.activePos = static_cast<uint32_t>(_active.size());
    _active.push_back({i, nullptr});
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
    _free.push_back(i);
}

void TweenManager::Compact() {
    size_t w = 0;
    _targets.Clear();
    for (size_t r = 0; r < _active.size(); ++r) {
        const ActiveEntry e = _active[r];
        if (e.slot == kNoSlot) continue;
        TweenSlot& s = S(e.slot);
        if (s.state != SlotState::Alive) {
            Free(e.slot);
            continue;
        }
        s.activePos = static_cast<uint32_t>(w);
        _active[w++] = e;
        if (e.target) _targets.Add(e.target);
    }
    _active.resize(w);
    _stale = 0;
}

void TweenManager::Flush() {
    for (size_t k = 0; k < _pending.size(); ++k) {
        const uint32_t slot = _pending[k].slot;
        const int which = _pending[k].which;
        TweenCallback cb = std::move(_pending[k].callback);
        const TweenSlot& s = S(slot);
        if (s.generation == _pending[k].generation && s.state == SlotState::Alive)
            SetCallback(slot, which, std::move(cb));
    }
    _pending.clear();
    // The usual case outside the update: the tween just killed is the newest one.
    while (!_active.empty()) {
        const ActiveEntry e = _active.back();
        if (e.slot != kNoSlot && S(e.slot).state == SlotState::Alive) break;
        _active.pop_back();
        if (e.slot != kNoSlot) Free(e.slot);
        if (_stale > 0) --_stale;
    }
    if (_stale > 64 && _stale * 2 > _active.size()) Compact();
}

void TweenManager::Retarget(uint32_t i, TweenTargetId target) {
    TweenSlot& s = S(i);
    s.targetId = target.id;
    s.target = target.object;
    s.watchesTarget = target.object != nullptr;
    if (s.parent == kNoSlot && s.activePos < _active.size() && _active[s.activePos].slot == i) {
        _active[s.activePos].target = target.id;
        if (target.id) _targets.Add(target.id);
    }
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargetFilter.h"
#include "engine/tween/Tweens.h"

namespace engine {

class World;
struct TweenSlot;
struct TweenSlotCallbacks;

// What a tween animates.
enum class TweenKind : uint8_t {
    None,      // nothing: delayed calls
    Sequence,  // a timeline of other tweens
    Callback,  // a callback placed in a sequence
    Position,
    LocalPosition,
    PositionX,
    PositionY,
    LocalPositionX,
    LocalPositionY,
    Rotation,
    LocalRotation,
    LocalScale,
    LocalScaleX,
    LocalScaleY,
    PunchPosition,
    PunchScale,
    PunchRotation,
    ShakePosition,
    ShakeScale,
    ShakeRotation,
    Custom,  // a value reached through a getter and a setter
};

// Runs every tween of a world: pooled slots, advanced once per frame after the behaviours'
// updates and routines. Steady state allocates nothing: slots, the active list and the free
// list only grow to the largest number of tweens alive at once.
//
// Callbacks may start, kill or complete tweens (their own included) at any time: a killed
// tween's slot is released only once no callback is running, so nothing is freed under the
// code that is using it. Tweens started during the frame's update advance from the next frame.
class TweenManager final : public EngineSystem {
  public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the current world, made on first use.
    static TweenManager& Get();
    // The manager of the current world if one was made.
    static TweenManager* Find();

    void OnUpdate(float dt) override;
    // One frame: `dt` scaled, `unscaledDt` for tweens set to update independently.
    void Update(float dt, float unscaledDt);

    // The ease of new tweens (sequences always start Linear).
    Ease defaultEase = Ease::OutQuad;
    // Shakes draw from the manager's own generator, never from the shared one, so shaking does
    // not change the sequence of anybody else's random draws.
    void SeedRandom(uint32_t seed);

    // Starters; the Tweens:: functions are the friendly front.
    Tween StartTransform(TweenKind kind, Transform& transform, TweenValue end, float duration,
                         RotateMode mode = RotateMode::Fast);
    Tween StartPunch(TweenKind kind, Transform& transform, TweenValue punch, float duration,
                     int vibrato, float elasticity);
    Tween StartShake(TweenKind kind, Transform& transform, TweenValue strength, float duration,
                     int vibrato, float randomness, bool fadeOut);
    Tween StartAccessor(TweenValueType type, TweenGetter getter, TweenSetter setter, TweenValue end,
                        float duration);
    Tween StartValue(TweenValueType type, TweenValue from, TweenValue to, float duration,
                     TweenSetter onStep);
    Tween StartDelay(float seconds, TweenCallback callback, bool independentUpdate);
    engine::Sequence NewSequence();

    // By target (see TweenTargetId); only tweens that are not inside a sequence. Each returns
    // how many tweens it touched.
    int Kill(TweenTargetId target, bool complete = false);
    // Like Kill, but leaves the move, scale and rotate tweens that drive the target's transform.
    int KillOwn(TweenTargetId target, bool complete = false);
    int KillAll(bool complete = false);
    int Pause(TweenTargetId target);
    int Play(TweenTargetId target);
    int PauseAll();
    int PlayAll();
    bool IsTweening(TweenTargetId target, bool alsoCheckIfPlaying = false) const;

    // Live tweens not inside a sequence, and the slots the pool holds.
    int ActiveCount() const;
    int Capacity() const { return static_cast<int>(_capacity); }

  private:
    friend class Tween;
    friend class engine::Sequence;
    struct ActiveEntry {
        uint32_t slot;
        const void* target;
    };
    struct Root {
        uint32_t index;
        uint32_t generation;
    };
    struct PendingCallback;
    class BusyScope;
    enum Fire : uint8_t { kFireInternal = 1, kFireProgress = 2, kFireComplete = 4, kFireAll = 7 };

    TweenSlot& S(uint32_t i) const;
    TweenSlotCallbacks& C(uint32_t i) const;
    TweenSlot* Resolve(const Tween& t) const;
    TweenSlot* ResolveTopLevel(const Tween& t) const;
    bool Alive(Root r) const;
    // True when the target of the tween, or of any part of the sequence, was destroyed.
    bool TargetGone(uint32_t i) const;
    // False when no live tween can have `target` (a cheap, certain no).
    bool MayTarget(TweenTargetId target) const;
    // Kills the live top-level tweens of `target` (of every target when null), completing them
    // first when asked; the tweens that drive a transform stay when `keepTransformTweens`.
    int KillWhere(const void* target, bool keepTransformTweens, bool complete);
    // Pauses or plays the live top-level tweens of `target` (of every target when null).
    int SetPlaying(const void* target, bool playing);

    uint32_t Acquire();
    uint32_t StartCommon(TweenKind kind, float duration);
    void Grow();
    void Free(uint32_t i);
    void Compact();
    void Flush();
    void Retarget(uint32_t i, TweenTargetId target);

    TweenValue Read(uint32_t i);
    void Write(uint32_t i, const TweenValue& v);
    void Apply(uint32_t i);
    TweenValue PunchShakeOffset(TweenSlot& s, float u);
    TweenValue PunchPoint(const TweenSlot& s, int i) const;
    void ShakeSegment(TweenSlot& s, int i);
    uint32_t NextRandom(uint32_t& state) const;

    // Runs callback `which` when set (the test is inline: most tweens have none); false once the
    // root tween is gone.
    bool Invoke(uint32_t i, int which, Root root);
    bool RunCallback(uint32_t i, int which, Root root);
    bool StartSlot(uint32_t i, bool fire, Root root);
    void Step(uint32_t i, float dt);
    void AdvanceTweener(uint32_t i, float dt);
    bool AdvanceSequence(uint32_t i, float dt, uint8_t fire, Root root);
    bool MoveChildren(uint32_t i, float to, bool fire, Root root);
    bool GotoChild(uint32_t c, float local, bool fire, Root root);
    bool RewindChildren(uint32_t i, Root root);
    float TimelineAt(const TweenSlot& s) const;
    void Finish(uint32_t i, bool fireComplete);
    void KillSlot(uint32_t i, bool fireOnKill);
    void CompleteSlot(uint32_t i, bool withCallbacks);
    void GotoSlot(uint32_t i, float time, bool andPlay);
    void RestartSlot(uint32_t i, bool includeDelay);
    void SetCallback(uint32_t i, int which, TweenCallback cb);
    void Nest(uint32_t sequence, uint32_t child, float at);
    void NestCallback(uint32_t sequence, float at, TweenCallback cb);

    std::vector<std::unique_ptr<TweenSlot[]>> _slots;
    std::vector<std::unique_ptr<TweenSlotCallbacks[]>> _callbacks;
    std::vector<uint32_t> _free;
    std::vector<ActiveEntry> _active;
    // Targets of the entries of _active: added to as tweens get targets, made again whenever
    // _active is compacted.
    TweenTargetFilter _targets;
    std::vector<PendingCallback> _pending;
    uint32_t _capacity = 0;
    size_t _stale = 0;  // entries of _active whose tween was killed or moved into a sequence
    int _busy = 0;      // > 0 while the update or a callback runs
    uint32_t _random = 0x9E3779B9u;
};

}  // namespace engine

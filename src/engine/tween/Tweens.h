#pragma once
#include <type_traits>
#include <utility>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Starting tweens, and acting on every tween of a target. Tweens on a transform take its scene
// object as their target: they end silently once that object is destroyed, and
// `Tweens::Kill(gameObject)` stops them.
namespace Tweens {

// World and local position, whole or one axis.
Tween Move(Transform& t, Vec2 to, float duration);
Tween MoveX(Transform& t, float x, float duration);
Tween MoveY(Transform& t, float y, float duration);
Tween LocalMove(Transform& t, Vec2 to, float duration);
Tween LocalMoveX(Transform& t, float x, float duration);
Tween LocalMoveY(Transform& t, float y, float duration);

// Local scale.
Tween Scale(Transform& t, float to, float duration);
Tween Scale(Transform& t, Vec2 to, float duration);
Tween ScaleX(Transform& t, float x, float duration);
Tween ScaleY(Transform& t, float y, float duration);

// Rotation in degrees (counter-clockwise), world or local.
Tween Rotate(Transform& t, float toDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, float toDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);

// Springs out by `punch` and back to the start, `vibrato` swings per second; `elasticity` 0..1
// is how far the back swings go past the start. Local position, scale and rotation.
Tween PunchPosition(Transform& t, Vec2 punch, float duration, int vibrato = 10,
                    float elasticity = 1.f);
Tween PunchScale(Transform& t, Vec2 punch, float duration, int vibrato = 10,
                 float elasticity = 1.f);
Tween PunchRotation(Transform& t, float punch, float duration, int vibrato = 10,
                    float elasticity = 1.f);

// Random jolts of up to `strength` around the start, `vibrato` per second, each turning up to
// `randomness` degrees away from straight back; ends exactly at the start. Local position (a
// camera's transform for camera shake), scale and rotation. Shakes started while another shake
// of the same transform runs share its start, so overlapping shakes never drift.
Tween ShakePosition(Transform& t, float duration, float strength = 1.f, int vibrato = 10,
                    float randomness = 90.f, bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, Vec2 strength, int vibrato = 10,
                    float randomness = 90.f, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, float strength = 1.f, int vibrato = 10,
                 float randomness = 90.f, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, float strength = 90.f, int vibrato = 10,
                    float randomness = 90.f, bool fadeOut = true);

// Calls `callback` after `seconds`.
Tween DelayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale = false);

engine::Sequence NewSequence();

int Kill(TweenTargetId target, bool complete = false);
// Every tween of the target except those moving, scaling or turning its transform.
int KillOwn(TweenTargetId target, bool complete = false);
int KillAll(bool complete = false);
int Pause(TweenTargetId target);
int Play(TweenTargetId target);  // continues from where they were paused
bool IsTweening(TweenTargetId target, bool alsoCheckIfPlaying = false);

namespace detail {
template <class Getter>
using GetterValue = std::decay_t<std::invoke_result_t<Getter&>>;

template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, int> ||
                                   std::is_same_v<T, Vec2> || std::is_same_v<T, Color>;

Tween StartAccessor(TweenValueType type, TweenGetter getter, TweenSetter setter, TweenValue end,
                    float duration);
Tween StartValue(TweenValueType type, TweenValue from, TweenValue to, float duration,
                 TweenSetter onStep);
}  // namespace detail

// Any float, int, Vec2 or Color reached through a getter and a setter (renderer colours, UI
// fields...). The value type is the getter's. Int tweens hand over whole numbers only. Give the
// owner as target (SetTarget) when it may be destroyed before the tween ends.
template <class Getter, class Setter>
Tween To(Getter getter, Setter setter, detail::GetterValue<Getter> end, float duration) {
    using T = detail::GetterValue<Getter>;
    static_assert(detail::kTweenable<T>, "To tweens float, int, Vec2 or Color values");
    return detail::StartAccessor(TweenValueTypeOf<T>(),
                                 TweenGetter([g = std::move(getter)]() mutable {
                                     return ToTweenValue(static_cast<T>(g()));
                                 }),
                                 TweenSetter([s = std::move(setter)](const TweenValue& v) mutable {
                                     s(FromTweenValue<T>(v));
                                 }),
                                 ToTweenValue(end), duration);
}

// The alpha of a Color reached through a getter and a setter; the other channels are read anew
// each step, so a colour tween on the same value can run alongside.
template <class Getter, class Setter>
Tween Fade(Getter getter, Setter setter, float alpha, float duration) {
    static_assert(std::is_same_v<detail::GetterValue<Getter>, Color>, "Fade needs a Color getter");
    return detail::StartAccessor(TweenValueType::Alpha,
                                 TweenGetter([g = std::move(getter)]() mutable {
                                     return ToTweenValue(static_cast<Color>(g()));
                                 }),
                                 TweenSetter([s = std::move(setter)](const TweenValue& v) mutable {
                                     s(FromTweenValue<Color>(v));
                                 }),
                                 TweenValue{0.f, 0.f, 0.f, alpha}, duration);
}

// A float from `from` to `to`, handed to `onStep(float)` after every step.
template <class OnStep>
Tween Float(float from, float to, float duration, OnStep onStep) {
    return detail::StartValue(TweenValueType::Float, ToTweenValue(from), ToTweenValue(to), duration,
                              TweenSetter([f = std::move(onStep)](const TweenValue& v) mutable {
                                  f(FromTweenValue<float>(v));
                              }));
}

// An int from `from` to `to`, handed to `onStep(int)` as whole numbers after every step.
template <class OnStep>
Tween Int(int from, int to, float duration, OnStep onStep) {
    return detail::StartValue(TweenValueType::Int, ToTweenValue(from), ToTweenValue(to), duration,
                              TweenSetter([f = std::move(onStep)](const TweenValue& v) mutable {
                                  f(FromTweenValue<int>(v));
                              }));
}

}  // namespace Tweens
}  // namespace engine

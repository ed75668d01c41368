#include "engine/tween/Tweens.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {
namespace {
TweenManager& M() { return TweenManager::Get(); }
TweenValue V(float x) { return ToTweenValue(x); }
TweenValue V(Vec2 v) { return ToTweenValue(v); }
}  // namespace

Tween Move(Transform& t, Vec2 to, float d) {
    return M().StartTransform(TweenKind::Position, t, V(to), d);
}
Tween MoveX(Transform& t, float x, float d) {
    return M().StartTransform(TweenKind::PositionX, t, V(x), d);
}
Tween MoveY(Transform& t, float y, float d) {
    return M().StartTransform(TweenKind::PositionY, t, V(y), d);
}
Tween LocalMove(Transform& t, Vec2 to, float d) {
    return M().StartTransform(TweenKind::LocalPosition, t, V(to), d);
}
Tween LocalMoveX(Transform& t, float x, float d) {
    return M().StartTransform(TweenKind::LocalPositionX, t, V(x), d);
}
Tween LocalMoveY(Transform& t, float y, float d) {
    return M().StartTransform(TweenKind::LocalPositionY, t, V(y), d);
}

Tween Scale(Transform& t, float to, float d) {
    return M().StartTransform(TweenKind::LocalScale, t, V(Vec2{to, to}), d);
}
Tween Scale(Transform& t, Vec2 to, float d) {
    return M().StartTransform(TweenKind::LocalScale, t, V(to), d);
}
Tween ScaleX(Transform& t, float x, float d) {
    return M().StartTransform(TweenKind::LocalScaleX, t, V(x), d);
}
Tween ScaleY(Transform& t, float y, float d) {
    return M().StartTransform(TweenKind::LocalScaleY, t, V(y), d);
}

Tween Rotate(Transform& t, float to, float d, RotateMode mode) {
    return M().StartTransform(TweenKind::Rotation, t, V(to), d, mode);
}
Tween LocalRotate(Transform& t, float to, float d, RotateMode mode) {
    return M().StartTransform(TweenKind::LocalRotation, t, V(to), d, mode);
}

Tween PunchPosition(Transform& t, Vec2 punch, float d, int vibrato, float elasticity) {
    return M().StartPunch(TweenKind::PunchPosition, t, V(punch), d, vibrato, elasticity);
}
Tween PunchScale(Transform& t, Vec2 punch, float d, int vibrato, float elasticity) {
    return M().StartPunch(TweenKind::PunchScale, t, V(punch), d, vibrato, elasticity);
}
Tween PunchRotation(Transform& t, float punch, float d, int vibrato, float elasticity) {
    return M().StartPunch(TweenKind::PunchRotation, t, V(punch), d, vibrato, elasticity);
}

Tween ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakePosition(t, d, Vec2{strength, strength}, vibrato, randomness, fadeOut);
}
Tween ShakePosition(Transform& t, float d, Vec2 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return M().StartShake(TweenKind::ShakePosition, t, V(strength), d, vibrato, randomness,
                          fadeOut);
}
Tween ShakeScale(Transform& t, float d, float strength, int vibrato, float randomness,
                 bool fadeOut) {
    return M().StartShake(TweenKind::ShakeScale, t, V(Vec2{strength, strength}), d, vibrato,
                          randomness, fadeOut);
}
Tween ShakeRotation(Transform& t, float d, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return M().StartShake(TweenKind::ShakeRotation, t, V(strength), d, vibrato, randomness,
                          fadeOut);
}

Tween DelayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale) {
    return M().StartDelay(seconds, std::move(callback), ignoreTimeScale);
}

engine::Sequence NewSequence() { return M().NewSequence(); }

int Kill(TweenTargetId target, bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->Kill(target, complete) : 0;
}
int KillOwn(TweenTargetId target, bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillOwn(target, complete) : 0;
}
int KillAll(bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillAll(complete) : 0;
}
int Pause(TweenTargetId target) {
    TweenManager* m = TweenManager::Find();
    return m ? m->Pause(target) : 0;
}
int Play(TweenTargetId target) {
    TweenManager* m = TweenManager::Find();
    return m ? m->Play(target) : 0;
}
bool IsTweening(TweenTargetId target, bool alsoCheckIfPlaying) {
    TweenManager* m = TweenManager::Find();
    return m && m->IsTweening(target, alsoCheckIfPlaying);
}

namespace detail {
Tween StartAccessor(TweenValueType type, TweenGetter getter, TweenSetter setter, TweenValue end,
                    float duration) {
    return M().StartAccessor(type, std::move(getter), std::move(setter), end, duration);
}
Tween StartValue(TweenValueType type, TweenValue from, TweenValue to, float duration,
                 TweenSetter onStep) {
    return M().StartValue(type, from, to, duration, std::move(onStep));
}
}  // namespace detail

}  // namespace engine::Tweens

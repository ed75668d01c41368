#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/util/InplaceFunction.h"

namespace engine {

class Object;
class Transform;

enum class LoopType : uint8_t {
    Restart,      // every loop plays from the start value to the end value
    Yoyo,         // odd loops play back from the end value to the start value
    Incremental,  // every loop continues from where the previous one ended
};

enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the end angle, never more than half a turn
    FastBeyond360,  // the full difference of angles, e.g. 0 -> 360 is one whole turn
};

// Room for the captures of a callback: enough for a few pointers or handles, never allocated.
inline constexpr std::size_t kTweenCallbackCapacity = 40;

using TweenCallback = InplaceFunction<void(), kTweenCallbackCapacity>;

// Up to four animated channels: one float, an int, a Vec2 or a Color.
struct TweenValue {
    float x = 0.f, y = 0.f, z = 0.f, w = 0.f;

    constexpr TweenValue operator+(const TweenValue& o) const {
        return {x + o.x, y + o.y, z + o.z, w + o.w};
    }
    constexpr TweenValue operator-(const TweenValue& o) const {
        return {x - o.x, y - o.y, z - o.z, w - o.w};
    }
    constexpr TweenValue operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
};

using TweenGetter = InplaceFunction<TweenValue(), kTweenCallbackCapacity>;
using TweenSetter = InplaceFunction<void(const TweenValue&), kTweenCallbackCapacity>;

// How the channels of a value tween map to the value handed to its setter.
enum class TweenValueType : uint8_t { Float, Int, Vec2, Color, Alpha };

inline constexpr TweenValue ToTweenValue(float v) { return {v, 0.f, 0.f, 0.f}; }
inline constexpr TweenValue ToTweenValue(int v) { return {static_cast<float>(v), 0.f, 0.f, 0.f}; }
inline constexpr TweenValue ToTweenValue(Vec2 v) { return {v.x, v.y, 0.f, 0.f}; }
inline constexpr TweenValue ToTweenValue(const Color& c) { return {c.r, c.g, c.b, c.a}; }

template <class T>
T FromTweenValue(const TweenValue& v);
template <>
inline float FromTweenValue<float>(const TweenValue& v) {
    return v.x;
}
// Whole numbers only: rounds to nearest, halves to even.
template <>
inline int FromTweenValue<int>(const TweenValue& v) {
    return static_cast<int>(std::nearbyint(v.x));
}
template <>
inline Vec2 FromTweenValue<Vec2>(const TweenValue& v) {
    return {v.x, v.y};
}
template <>
inline Color FromTweenValue<Color>(const TweenValue& v) {
    return {v.x, v.y, v.z, v.w};
}

template <class T>
constexpr TweenValueType TweenValueTypeOf();
template <>
constexpr TweenValueType TweenValueTypeOf<float>() {
    return TweenValueType::Float;
}
template <>
constexpr TweenValueType TweenValueTypeOf<int>() {
    return TweenValueType::Int;
}
template <>
constexpr TweenValueType TweenValueTypeOf<Vec2>() {
    return TweenValueType::Vec2;
}
template <>
constexpr TweenValueType TweenValueTypeOf<Color>() {
    return TweenValueType::Color;
}

// What tweens are grouped by for Kill/Pause/Play/IsTweening. A scene object or component is
// also watched: a tween whose target object is destroyed ends silently. Any other pointer is a
// plain id. A transform stands for its scene object.
struct TweenTargetId {
    const void* id = nullptr;
    Object* object = nullptr;

    TweenTargetId() = default;
    TweenTargetId(std::nullptr_t) {}
    TweenTargetId(const Object* o);
    TweenTargetId(const Transform* t);
    TweenTargetId(const Transform& t) : TweenTargetId(&t) {}
    TweenTargetId(const void* p) : id(p) {}
};

}  // namespace engine

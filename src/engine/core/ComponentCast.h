#pragma once
#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"

namespace engine {

namespace component_detail {

// One address per component class: AddComponent stamps it on what it makes.
template <class T>
inline const char kTypeKey = 0;

template <class T>
const void* TypeKeyOf() {
    return &kTypeKey<T>;
}

// The component classes known not to convert to T. Whether a class converts never changes,
// and failed dynamic_casts (which walk the class tree comparing names) were a large share of
// every lookup, so each class is cast to T once and its miss remembered. The table is small
// and fixed: past its end the cast is simply done every time.
template <class T>
struct CastMisses {
    static constexpr int kCapacity = 16;
    static inline const void* keys[kCapacity] = {};
    static inline int count = 0;

    static bool Holds(const void* key) {
        for (int i = 0; i < count; ++i)
            if (keys[i] == key) return true;
        return false;
    }
    static void Add(const void* key) {
        if (key && count < kCapacity) keys[count++] = key;
    }
};

}  // namespace component_detail

// dynamic_cast<T*>(c) with the same answer, cheaper: an exact class match is a pointer
// comparison, a behaviour test reads a flag, and a known miss is a short table scan.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Behaviour>) {
        return c->isBehaviour() ? static_cast<Behaviour*>(c) : nullptr;
    } else {
        using Plain = std::remove_cv_t<T>;
        const void* key = c->typeKey();
        if constexpr (std::is_base_of_v<Component, Plain>) {
            if (key == component_detail::TypeKeyOf<Plain>()) return static_cast<T*>(c);
        }
        using Misses = component_detail::CastMisses<Plain>;
        if (key && Misses::Holds(key)) return nullptr;
        T* t = dynamic_cast<T*>(c);
        if (!t) Misses::Add(key);
        return t;
    }
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"

namespace engine {

class Collider2D;
class Routine;  // engine/core/Routine.h, for the behaviours that write routines
using RoutineId = uint32_t;
struct Collision2D;
class Behaviour;

// The per-frame hooks a behaviour class overrides, found when it is added to an object, so
// that each pass of the world walks only the behaviours that take part in it. A hook the
// check cannot see (not public) counts as overridden.
enum BehaviourPhase : uint8_t {
    kPhaseUpdate = 1,
    kPhaseLateUpdate = 2,
    kPhaseFixedUpdate = 4,
    kAllPhases = 7,
};

namespace behaviour_detail {
template <class T, class = void>
struct OwnUpdate : std::true_type {};
template <class T>
struct OwnUpdate<T, std::void_t<decltype(&T::Update)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>> {};
template <class T, class = void>
struct OwnLateUpdate : std::true_type {};
template <class T>
struct OwnLateUpdate<T, std::void_t<decltype(&T::LateUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>> {};
template <class T, class = void>
struct OwnFixedUpdate : std::true_type {};
template <class T>
struct OwnFixedUpdate<T, std::void_t<decltype(&T::FixedUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>> {};
}  // namespace behaviour_detail

template <class T>
constexpr uint8_t PhasesOf() {
    return static_cast<uint8_t>(
        (behaviour_detail::OwnUpdate<T>::value ? kPhaseUpdate : 0) |
        (behaviour_detail::OwnLateUpdate<T>::value ? kPhaseLateUpdate : 0) |
        (behaviour_detail::OwnFixedUpdate<T>::value ? kPhaseFixedUpdate : 0));
}

// A component with the per-frame lifecycle. Hooks are called by the world on the main thread.
class Behaviour : public Component {
  public:
    Behaviour() : Component(true) {}
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // True when enabled and its object is active in the hierarchy. Asked for every behaviour
    // of every pass, so defined inline (in GameObject.h, which knows the object).
    inline bool isActiveAndEnabled() const;

    // Runs `routine` at once up to its first wait. Refused (and logged) on an inactive object.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}

  private:
    friend class GameObject;
    friend class World;
    // The passes this behaviour takes part in, and its slots in the world's lists (update,
    // late update, fixed update, first frame).
    uint8_t _phases = kAllPhases;
    int32_t _phaseSlots[4] = {-1, -1, -1, -1};
    bool _enabled = true;
    bool _awoken = false;
    bool _onEnableCalled = false;  // between OnEnable and OnDisable
    bool _started = false;
    bool _destroyed = false;
    int32_t _worldIndex = -1;  // slot in the world's behaviour list
};

}  // namespace engine

#pragma once

namespace engine {

class Object;
class GameObject;

// A world-wide service (tweens, physics, drawing, audio) driven by the world's frame.
// Systems are created on first use through World::System<T>() and live as long as the world.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnUpdate(float /*dt*/) {}      // after behaviours' Update and routines
    virtual void OnLateUpdate(float /*dt*/) {}  // after behaviours' LateUpdate (drawing)
    virtual void OnEndOfFrame() {}
    // Called just before a scene object is really destroyed.
    virtual void OnObjectDestroyed(GameObject* /*object*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace engine

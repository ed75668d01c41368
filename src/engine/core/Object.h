#pragma once
#include <cstdint>
#include <utility>

namespace engine {

// Base of everything a checked handle can point at (scene objects and components).
// A handle reads as absent once its object has been destroyed, so it never dangles.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Shared, non-atomic liveness record; taken only when a handle is first made. Records come
    // from a free list filled a block at a time, so pooled objects handed out again and again
    // (and their first handles) cost no heap allocation in the frame.
    struct Tracker {
        Object* object;
        uint32_t refs;
    };
    Tracker* AcquireTracker();
    static void ReleaseTracker(Tracker* t) {
        if (t && --t->refs == 0) FreeTracker(t);
    }

  private:
    static Tracker* NewTracker(Object* object);
    static void FreeTracker(Tracker* t);

    Tracker* _tracker = nullptr;
};

// A checked handle: `if (!ref)` is true once the object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _tracker(object ? static_cast<Object*>(object)->AcquireTracker() : nullptr) {}
    Ref(const Ref& o) : _tracker(o._tracker) {
        if (_tracker) ++_tracker->refs;
    }
    Ref(Ref&& o) noexcept : _tracker(std::exchange(o._tracker, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}
    ~Ref() { Object::ReleaseTracker(_tracker); }
    Ref& operator=(const Ref& o) {
        if (o._tracker) ++o._tracker->refs;
        Object::ReleaseTracker(_tracker);
        _tracker = o._tracker;
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Object::ReleaseTracker(_tracker);
            _tracker = std::exchange(o._tracker, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* object) { return *this = Ref(object); }

    T* Get() const {
        return _tracker && _tracker->object ? static_cast<T*>(_tracker->object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        Object::ReleaseTracker(_tracker);
        _tracker = nullptr;
    }

  private:
    Object::Tracker* _tracker = nullptr;
};

}  // namespace engine

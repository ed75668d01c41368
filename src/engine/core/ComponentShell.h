#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/core/Component.h"
#include "engine/util/MemoryPoison.h"

namespace engine {

// What is left of a component whose object was destroyed in a tree the world keeps to build
// again: the storage of the class it was made as, with that class's key and size. It stands
// in the object's component list until AddComponent makes a new component of the same class
// in the same storage, or it is freed with its object. Under AddressSanitizer the rest of the
// storage is poisoned, so that a pointer kept to the old component is caught when it is used.
class ComponentShell final : public Component {
  public:
    // Destroys `component` (its destructor runs now, as a delete would run it) and leaves a
    // shell in its storage.
    static ComponentShell* Replace(Component* component) {
        void* storage = dynamic_cast<void*>(component);
        const void* key = component->_typeKey;
        const uint32_t size = component->_storageSize;
        component->~Component();
        return ::new (storage) ComponentShell(key, size);
    }
    // Ends the shell: its storage is ready for a new component of its class.
    static void* Vacate(ComponentShell* shell) {
        void* storage = shell;
        shell->~ComponentShell();
        return storage;
    }

    ~ComponentShell() override { UnpoisonMemory(Tail(), TailSize()); }
    // The storage came from its own class's new: freed without this class's size.
    static void operator delete(void* storage) { ::operator delete(storage); }

  private:
    ComponentShell(const void* key, uint32_t size) {
        _typeKey = key;
        _storageSize = size;
        PoisonMemory(Tail(), TailSize());
    }
    const char* Tail() const {
        return reinterpret_cast<const char*>(this) + sizeof(ComponentShell);
    }
    size_t TailSize() const {
        return _storageSize > sizeof(ComponentShell) ? _storageSize - sizeof(ComponentShell) : 0;
    }
};

static_assert(sizeof(ComponentShell) == sizeof(Component), "a shell fits in any component");

}  // namespace engine

#include "engine/store/KeyValueStore.h"

#include "engine/store/MemoryKeyValueStore.h"

namespace engine {
namespace {
KeyValueStore* g_current = nullptr;

KeyValueStore& FallbackStore() {
    static MemoryKeyValueStore store;
    return store;
}
}  // namespace

KeyValueStore& KeyValueStore::Current() { return g_current ? *g_current : FallbackStore(); }

void KeyValueStore::SetCurrent(KeyValueStore* store) { g_current = store; }

}  // namespace engine

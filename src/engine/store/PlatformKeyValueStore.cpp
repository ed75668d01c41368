#include "engine/store/PlatformKeyValueStore.h"

#include "engine/store/FileKeyValueStore.h"
#include "engine/store/WebKeyValueStore.h"

namespace engine {

std::unique_ptr<KeyValueStore> MakePlatformKeyValueStore() {
#ifdef __EMSCRIPTEN__
    if (WebKeyValueStore::InBrowserPage()) return std::make_unique<WebKeyValueStore>();
#endif
    return std::make_unique<FileKeyValueStore>(FileKeyValueStore::DefaultFolder());
}

}  // namespace engine

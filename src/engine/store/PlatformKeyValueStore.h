#pragma once
#include <memory>

#include "engine/store/KeyValueStore.h"

namespace engine {

// The platform's persistent store: localStorage inside a browser page, otherwise a folder of
// files (FileKeyValueStore::DefaultFolder(), which --data-dir / KESTRONY_DATA_DIR move).
std::unique_ptr<KeyValueStore> MakePlatformKeyValueStore();

}  // namespace engine

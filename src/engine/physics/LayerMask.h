#pragma once
#include <initializer_list>

namespace engine {

// The 32 physics layers of scene objects (GameObject::layer) and their names. Names are
// process-wide, like project settings: content code names its layers once at start-up.
class LayerMask {
  public:
    static constexpr int kLayerCount = 32;

    // -1 when no layer has that name.
    static int NameToLayer(const char* name);
    // "" for an unnamed or out-of-range layer.
    static const char* LayerToName(int layer);
    // Names (or renames) a layer; an empty name clears it.
    static void SetLayerName(int layer, const char* name);
    // Bit mask of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<const char*> names);
};

}  // namespace engine

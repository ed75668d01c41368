#include "engine/physics/LayerMask.h"

#include <cstring>
#include <string>

namespace engine {
namespace {

std::string* Names() {
    static std::string names[LayerMask::kLayerCount] = {
        "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return names;
}

bool InRange(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

}  // namespace

int LayerMask::NameToLayer(const char* name) {
    if (!name || !*name) return -1;
    const std::string* names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const char* LayerMask::LayerToName(int layer) {
    return InRange(layer) ? Names()[layer].c_str() : "";
}

void LayerMask::SetLayerName(int layer, const char* name) {
    if (InRange(layer)) Names()[layer] = name ? name : "";
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
    unsigned mask = 0;
    for (const char* n : names) {
        const int layer = NameToLayer(n);
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine

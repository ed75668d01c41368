#include "engine/render/Renderer.h"

#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

uint32_t g_nextSequence = 1;

std::map<std::string, int, std::less<>>& LayerTable() {
    static std::map<std::string, int, std::less<>> table{{"Default", 0}};
    return table;
}

}  // namespace

void SortingLayers::Define(std::string_view name, int value) {
    LayerTable().insert_or_assign(std::string(name), value);
}

int SortingLayers::Value(std::string_view name) {
    auto it = LayerTable().find(name);
    return it == LayerTable().end() ? 0 : it->second;
}

Renderer::Renderer() : _sequence(g_nextSequence++) {}

Renderer::~Renderer() {
    if (_registered && gameObject())
        if (auto* rs = gameObject()->world().FindSystem<RenderSystem>()) rs->Unregister(this);
}

void Renderer::OnEnable() { gameObject()->world().System<RenderSystem>().Register(this); }

void Renderer::OnDisable() {
    if (auto* rs = gameObject()->world().FindSystem<RenderSystem>()) rs->Unregister(this);
}

}  // namespace engine

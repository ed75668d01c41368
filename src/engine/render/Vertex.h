#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

// One corner of a drawn triangle, laid out as SDL_Vertex (position, RGBA bytes, texture
// coordinates) so that a draw list goes to the renderer without conversion.
struct Vertex {
    Vec2 position;
    uint32_t color = 0xFFFFFFFFu;  // Color::ToRGBA8 packing: bytes R, G, B, A
    Vec2 uv;
};
static_assert(sizeof(Vertex) == 20, "Vertex must match SDL_Vertex");

}  // namespace engine

#include "engine/physics/Physics2D.h"

#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

struct LayerMatrix {
    uint32_t collides[LayerMask::kLayerCount];
    uint32_t version = 1;
    LayerMatrix() { Reset(); }
    void Reset() {
        for (uint32_t& row : collides) row = ~0u;
        ++version;
    }
};

LayerMatrix& Matrix() {
    static LayerMatrix matrix;
    return matrix;
}

bool InRange(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

}  // namespace

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) return;
    LayerMatrix& m = Matrix();
    const uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        m.collides[a] &= ~bitB;
        m.collides[b] &= ~bitA;
    } else {
        m.collides[a] |= bitB;
        m.collides[b] |= bitA;
    }
    ++m.version;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

bool Physics2D::LayersCollide(int a, int b) {
    if (!InRange(a) || !InRange(b)) return true;
    return (Matrix().collides[a] >> b) & 1u;
}

uint32_t Physics2D::LayerCollisionMask(int layer) {
    return InRange(layer) ? Matrix().collides[layer] : ~0u;
}

void Physics2D::ResetLayerCollisions() { Matrix().Reset(); }

uint32_t Physics2D::layerMatrixVersion() { return Matrix().version; }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return World::Current().System<PhysicsWorld>().Raycast(origin, direction, distance, layerMask);
}

Vec2 Physics2D::gravity() { return World::Current().System<PhysicsWorld>().gravity(); }

void Physics2D::SetGravity(Vec2 gravity) {
    World::Current().System<PhysicsWorld>().SetGravity(gravity);
}

}  // namespace engine

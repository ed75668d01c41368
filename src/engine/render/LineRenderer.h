#pragma once
#include <initializer_list>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A line through two or more points, in world space or in its object's local space, with a
// width and colour that go linearly from start to end and mitred corners. Solid unless a
// sprite is given, which is stretched along the line.
class LineRenderer : public Renderer {
  public:
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    const Sprite* sprite = nullptr;

    int positionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositionCount(int count) {
        _positions.resize(count > 0 ? static_cast<size_t>(count) : 0);
    }
    void SetPosition(int index, Vec2 p) {
        if (index >= 0 && index < positionCount()) _positions[static_cast<size_t>(index)] = p;
    }
    Vec2 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? _positions[static_cast<size_t>(index)]
                                                     : Vec2{};
    }
    void SetPositions(std::initializer_list<Vec2> points) {
        _positions.assign(points.begin(), points.end());
    }
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color c) { startColor = endColor = c; }

    void Draw(DrawList& list, const RenderContext& context) override;

  private:
    std::vector<Vec2> _positions;
};

}  // namespace engine

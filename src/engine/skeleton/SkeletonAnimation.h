#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonInstance.h"

namespace engine {

// A skeleton animated and drawn in the world under its object's transform, sorted like a
// sprite renderer (sorting layer, then order). Templates set the data (or its resource path)
// and optionally an animation to start with; the skeleton is built on Awake, or on first use
// of skeleton() / animationState() if that comes earlier.
class SkeletonAnimation : public Renderer {
  public:
    std::string skeletonDataPath;
    const SkeletonData* skeletonData = nullptr;  // wins over the path when set
    std::string startingAnimation;
    bool startingLoop = true;
    // Multiplies the frame time for this skeleton's animations.
    float timeScale = 1.f;
    // Multiplies every slot's colour when drawing.
    Color color = Color::White();

    // Builds the skeleton if it is not built yet; false without data.
    bool Initialize();
    bool valid() const { return _instance.valid(); }
    // Both build on demand and raise SkeletonError when there is no data.
    Skeleton& skeleton();
    AnimationState& animationState();

    // Advances and poses now (tests and tools that step the skeleton by hand).
    void Advance(float dt) { _instance.Advance(dt); }

    void Draw(DrawList& list, const RenderContext& context) override;
    void Awake() override;
    void Update() override;
    // Picks up bone changes made by other behaviours' updates (wheels, aimed parts).
    void LateUpdate() override;

  private:
    SkeletonInstance _instance;
};

}  // namespace engine

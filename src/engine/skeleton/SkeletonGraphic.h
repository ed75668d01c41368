#pragma once
#include <string>

#include "engine/skeleton/SkeletonInstance.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A skeleton animated and drawn as a UI picture, in hierarchy order with the other graphics,
// tinted by the graphic's colour and faded by the canvas groups above. The skeleton's origin
// sits at the object's pivot; one skeleton unit is `pixelsPerUnit` canvas units (100 by
// default: a picture then shows at the size a UI image of it would). Bone positions in
// canvas space: bone.GetWorldPosition(transform(), pixelsPerUnit).
class SkeletonGraphic : public ui::Graphic {
  public:
    std::string skeletonDataPath;
    const SkeletonData* skeletonData = nullptr;  // wins over the path when set
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1.f;
    // Plays on the unscaled clock (menus that keep moving while the game's time is stopped).
    bool unscaledTime = false;
    float pixelsPerUnit = 100.f;

    // Builds the skeleton if it is not built yet; false without data.
    bool Initialize();
    bool valid() const { return _instance.valid(); }
    // Both build on demand and raise SkeletonError when there is no data.
    Skeleton& skeleton();
    AnimationState& animationState();

    // Advances and poses now (tests and tools that step the skeleton by hand).
    void Advance(float dt) { _instance.Advance(dt); }

    void Draw(const ui::UIDrawContext& context) override;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

  private:
    SkeletonInstance _instance;
};

}  // namespace engine

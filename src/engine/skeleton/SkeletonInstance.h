#pragma once
#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// A skeleton and its animation state made from shared data: what the world and the UI
// skeleton components both hold.
class SkeletonInstance {
  public:
    // Builds from `data`, or else from the SkeletonData registered under `path`. Does nothing
    // once built; false when neither gives data.
    bool Initialize(const SkeletonData* data, std::string_view path);
    // Initialize, and the first time it succeeds play the starting animation (if the skeleton
    // has it) and pose the skeleton.
    bool InitializeAndStart(const SkeletonData* data, std::string_view path,
                            std::string_view startingAnimation, bool startingLoop);
    bool valid() const { return _skeleton != nullptr; }
    // SkeletonError when not built.
    Skeleton& skeleton() const;
    AnimationState& state() const;

    // Advances the animations by `dt`, poses the skeleton and updates its world placement.
    void Advance(float dt);
    // Plays `name` on track 0 if the skeleton has it; logs and leaves the tracks alone if not.
    void PlayIfPresent(std::string_view name, bool loop);

    // Every visible slot's sprite in draw order; `model` maps skeleton space to list space.
    void Draw(DrawList& list, const Affine2D& model, Color tint, SortKey key) const;

  private:
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    bool _started = false;
};

}  // namespace engine

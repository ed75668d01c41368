#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Affine2D.h"

namespace engine {

bool SkeletonAnimation::Initialize() {
    return instance_.InitializeAndStart(skeletonData, skeletonDataPath, startingAnimation,
                                        startingLoop);
}

Skeleton& SkeletonAnimation::skeleton() {
    Initialize();
    return instance_.skeleton();
}

AnimationState& SkeletonAnimation::animationState() {
    Initialize();
    return instance_.state();
}

void SkeletonAnimation::Awake() { Initialize(); }

void SkeletonAnimation::Update() {
    if (!instance_.valid() && skeletonData) Initialize();  // data given after Awake
    instance_.Advance(Time::deltaTime * timeScale);
}

void SkeletonAnimation::LateUpdate() {
    if (instance_.valid()) instance_.skeleton().UpdateWorldTransform();
}

void SkeletonAnimation::Draw(DrawList& list, const RenderContext&) {
    instance_.Draw(list, Affine2D::FromTransform(transform()), color, sortKey());
}

}  // namespace engine

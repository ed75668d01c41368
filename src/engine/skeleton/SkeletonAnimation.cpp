#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Affine2D.h"

namespace engine {

bool SkeletonAnimation::Initialize() {
    return _instance.InitializeAndStart(skeletonData, skeletonDataPath, startingAnimation,
                                        startingLoop);
}

Skeleton& SkeletonAnimation::skeleton() {
    Initialize();
    return _instance.skeleton();
}

AnimationState& SkeletonAnimation::animationState() {
    Initialize();
    return _instance.state();
}

void SkeletonAnimation::Awake() { Initialize(); }

void SkeletonAnimation::Update() {
    if (!_instance.valid() && skeletonData) Initialize();  // data given after Awake
    _instance.Advance(Time::deltaTime * timeScale);
}

void SkeletonAnimation::LateUpdate() {
    if (_instance.valid()) _instance.skeleton().UpdateWorldTransform();
}

void SkeletonAnimation::Draw(DrawList& list, const RenderContext&) {
    _instance.Draw(list, Affine2D::FromTransform(transform()), color, sortKey());
}

}  // namespace engine

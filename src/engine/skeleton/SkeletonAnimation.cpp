#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Affine2D.h"

namespace engine {

bool SkeletonAnimation::Initialize() {
    if (instance_.valid()) return true;
    if (!instance_.Initialize(skeletonData, skeletonDataPath)) return false;
    if (!started_) {
        started_ = true;
        instance_.PlayIfPresent(startingAnimation, startingLoop);
        instance_.Advance(0.f);
    }
    return true;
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

#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/Time.h"
#include "engine/render/Affine2D.h"

namespace engine {

bool SkeletonGraphic::Initialize() {
    return instance_.InitializeAndStart(skeletonData, skeletonDataPath, startingAnimation,
                                        startingLoop);
}

Skeleton& SkeletonGraphic::skeleton() {
    Initialize();
    return instance_.skeleton();
}

AnimationState& SkeletonGraphic::animationState() {
    Initialize();
    return instance_.state();
}

void SkeletonGraphic::Awake() {
    ui::Graphic::Awake();
    Initialize();
}

void SkeletonGraphic::Update() {
    if (!instance_.valid() && skeletonData) Initialize();  // data given after Awake
    instance_.Advance((unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * timeScale);
}

void SkeletonGraphic::LateUpdate() {
    if (instance_.valid()) instance_.skeleton().UpdateWorldTransform();
}

void SkeletonGraphic::Draw(const ui::UIDrawContext& context) {
    const Color c = DrawColor(context);
    if (c.a <= 0.f) return;
    instance_.Draw(*context.list, context.model * Affine2D::Scale({pixelsPerUnit, pixelsPerUnit}),
                   c, context.key);
}

}  // namespace engine

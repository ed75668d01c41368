#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/Time.h"
#include "engine/render/Affine2D.h"

namespace engine {

bool SkeletonGraphic::Initialize() {
    return _instance.InitializeAndStart(skeletonData, skeletonDataPath, startingAnimation,
                                        startingLoop);
}

Skeleton& SkeletonGraphic::skeleton() {
    Initialize();
    return _instance.skeleton();
}

AnimationState& SkeletonGraphic::animationState() {
    Initialize();
    return _instance.state();
}

void SkeletonGraphic::Awake() {
    ui::Graphic::Awake();
    Initialize();
}

void SkeletonGraphic::Update() {
    if (!_instance.valid() && skeletonData) Initialize();  // data given after Awake
    _instance.Advance((unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * timeScale);
}

void SkeletonGraphic::LateUpdate() {
    if (_instance.valid()) _instance.skeleton().UpdateWorldTransform();
}

void SkeletonGraphic::Draw(const ui::UIDrawContext& context) {
    const Color c = DrawColor(context);
    if (c.a <= 0.f) return;
    _instance.Draw(*context.list, context.model * Affine2D::Scale({pixelsPerUnit, pixelsPerUnit}),
                   c, context.key);
}

}  // namespace engine

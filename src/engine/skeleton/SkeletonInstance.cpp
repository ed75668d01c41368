#include "engine/skeleton/SkeletonInstance.h"

#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonError.h"
#include "engine/util/Log.h"

namespace engine {

bool SkeletonInstance::Initialize(const SkeletonData* data, std::string_view path) {
    if (_skeleton) return true;
    if (!data && !path.empty()) data = Resources::Load<SkeletonData>(path);
    if (!data) {
        if (!path.empty())
            Log::Warning("no skeleton data at '%.*s'", static_cast<int>(path.size()), path.data());
        return false;
    }
    _skeleton = std::make_unique<Skeleton>(*data);
    _state = std::make_unique<AnimationState>(*_skeleton);
    return true;
}

Skeleton& SkeletonInstance::skeleton() const {
    if (!_skeleton) throw SkeletonError("skeleton component has no skeleton data");
    return *_skeleton;
}

AnimationState& SkeletonInstance::state() const {
    if (!_state) throw SkeletonError("skeleton component has no skeleton data");
    return *_state;
}

void SkeletonInstance::Advance(float dt) {
    if (!_skeleton) return;
    _state->Update(dt);
    _state->Apply();
    _skeleton->UpdateWorldTransform();
}

void SkeletonInstance::PlayIfPresent(std::string_view name, bool loop) {
    if (!_skeleton || name.empty()) return;
    if (const Animation* a = _skeleton->data().FindAnimation(name)) {
        _state->SetAnimation(0, *a, loop);
        return;
    }
    Log::Warning("skeleton '%s' has no animation '%.*s'", _skeleton->data().name().c_str(),
                 static_cast<int>(name.size()), name.data());
}

void SkeletonInstance::Draw(DrawList& list, const Affine2D& model, Color tint, SortKey key) const {
    if (!_skeleton) return;
    const Color base = _skeleton->color * tint;
    if (base.a <= 0.f) return;
    for (const Slot* slot : _skeleton->drawOrder()) {
        const RegionAttachment* att = slot->attachment();
        if (!slot->visible || !att) continue;
        const Color color = base * slot->color * att->color;
        if (color.a <= 0.f) continue;
        const Sprite* sprite = att->sprite();
        if (!sprite) continue;
        const Affine2D local = Affine2D::TRS(att->offset, att->rotation, att->scale);
        list.AddSprite(*sprite, model * slot->bone().worldMatrix() * local, color, key);
    }
}

bool SkeletonInstance::InitializeAndStart(const SkeletonData* data, std::string_view path,
                                          std::string_view startingAnimation, bool startingLoop) {
    if (valid()) return true;
    if (!Initialize(data, path)) return false;
    if (!_started) {
        _started = true;
        PlayIfPresent(startingAnimation, startingLoop);
        Advance(0.f);
    }
    return true;
}

}  // namespace engine

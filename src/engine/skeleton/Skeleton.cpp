#include "engine/skeleton/Skeleton.h"

namespace engine {

Skeleton::Skeleton(const SkeletonData& data) : _data(&data) {
    // Sized once: bones and slots point at each other by address.
    _bones.reserve(data.bones().size());
    for (const BoneData& b : data.bones())
        _bones.emplace_back(b, b.parent >= 0 ? &_bones[static_cast<size_t>(b.parent)] : nullptr);
    _slots.reserve(data.slots().size());
    for (const SlotData& s : data.slots())
        _slots.emplace_back(s, _bones[static_cast<size_t>(s.bone)]);
    _drawOrder.reserve(_slots.size());
    for (Slot& s : _slots) _drawOrder.push_back(&s);
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (Bone& b : _bones)
        if (b.name() == name) return &b;
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (Slot& s : _slots)
        if (s.name() == name) return &s;
    return nullptr;
}

const Bone* Skeleton::FindBone(std::string_view name) const {
    return const_cast<Skeleton*>(this)->FindBone(name);
}
const Slot* Skeleton::FindSlot(std::string_view name) const {
    return const_cast<Skeleton*>(this)->FindSlot(name);
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : _bones) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < _slots.size(); ++i) {
        _slots[i].SetToSetupPose();
        _drawOrder[i] = &_slots[i];
    }
}

void Skeleton::UpdateWorldTransform() {
    const Affine2D root =
        Affine2D::TRS(position, 0.f, {flipX ? -scaleX : scaleX, flipY ? -scaleY : scaleY});
    // Parents come before their children, so one pass in order is enough.
    for (Bone& b : _bones) b.UpdateWorldTransform(b.parent() ? b.parent()->worldMatrix() : root);
}

}  // namespace engine

#include "engine/skeleton/Skeleton.h"

namespace engine {

Skeleton::Skeleton(const SkeletonData& data) : data_(&data) {
    // Sized once: bones and slots point at each other by address.
    bones_.reserve(data.bones().size());
    for (const BoneData& b : data.bones())
        bones_.emplace_back(b, b.parent >= 0 ? &bones_[static_cast<size_t>(b.parent)] : nullptr);
    slots_.reserve(data.slots().size());
    for (const SlotData& s : data.slots())
        slots_.emplace_back(s, bones_[static_cast<size_t>(s.bone)]);
    drawOrder_.reserve(slots_.size());
    for (Slot& s : slots_) drawOrder_.push_back(&s);
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (Bone& b : bones_)
        if (b.name() == name) return &b;
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (Slot& s : slots_)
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
    for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].SetToSetupPose();
        drawOrder_[i] = &slots_[i];
    }
}

void Skeleton::UpdateWorldTransform() {
    const Affine2D root =
        Affine2D::TRS(position, 0.f, {flipX ? -scaleX : scaleX, flipY ? -scaleY : scaleY});
    // Parents come before their children, so one pass in order is enough.
    for (Bone& b : bones_) b.UpdateWorldTransform(b.parent() ? b.parent()->worldMatrix() : root);
}

}  // namespace engine

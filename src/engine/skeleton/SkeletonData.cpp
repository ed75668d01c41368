#include "engine/skeleton/SkeletonData.h"

#include "engine/render/Sprites.h"
#include "engine/skeleton/SkeletonError.h"

namespace engine {

const Sprite* RegionAttachment::sprite() const {
    // Only a found sprite is kept, so a picture registered later is still picked up.
    if (!_sprite && !path.empty()) _sprite = Sprites::Get(path);
    return _sprite;
}

int SlotData::FindAttachment(std::string_view attachmentName) const {
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == attachmentName) return static_cast<int>(i);
    return -1;
}

SkeletonData::SkeletonData(std::string name) : _name(std::move(name)) {}

int SkeletonData::AddBone(std::string boneName, int parent, BonePose setup) {
    const int index = static_cast<int>(_bones.size());
    if (parent < -1 || parent >= index) throw SkeletonError("bone '" + boneName + "': bad parent");
    if (FindBone(boneName) >= 0) throw SkeletonError("bone '" + boneName + "' defined twice");
    _bones.push_back(BoneData{std::move(boneName), index, parent, setup});
    return index;
}

int SkeletonData::AddSlot(std::string slotName, int bone, Color color) {
    if (bone < 0 || bone >= static_cast<int>(_bones.size()))
        throw SkeletonError("slot '" + slotName + "': no such bone");
    if (FindSlot(slotName) >= 0) throw SkeletonError("slot '" + slotName + "' defined twice");
    const int index = static_cast<int>(_slots.size());
    SlotData s;
    s.name = std::move(slotName);
    s.index = index;
    s.bone = bone;
    s.color = color;
    _slots.push_back(std::move(s));
    return index;
}

int SkeletonData::AddAttachment(int slot, RegionAttachment attachment) {
    if (slot < 0 || slot >= static_cast<int>(_slots.size()))
        throw SkeletonError("attachment on a missing slot");
    SlotData& s = _slots[static_cast<size_t>(slot)];
    if (attachment.name.empty()) attachment.name = attachment.path;
    if (s.FindAttachment(attachment.name) >= 0)
        throw SkeletonError("slot '" + s.name + "': attachment '" + attachment.name +
                            "' defined twice");
    s.attachments.push_back(std::move(attachment));
    const int index = static_cast<int>(s.attachments.size()) - 1;
    if (s.setupAttachment < 0 && index == 0) s.setupAttachment = 0;
    return index;
}

void SkeletonData::SetSetupAttachment(int slot, std::string_view attachmentName) {
    if (slot < 0 || slot >= static_cast<int>(_slots.size()))
        throw SkeletonError("setup attachment on a missing slot");
    SlotData& s = _slots[static_cast<size_t>(slot)];
    if (attachmentName.empty()) {
        s.setupAttachment = -1;
        return;
    }
    const int index = s.FindAttachment(attachmentName);
    if (index < 0)
        throw SkeletonError("slot '" + s.name + "' has no attachment '" +
                            std::string(attachmentName) + "'");
    s.setupAttachment = index;
}

Animation& SkeletonData::AddAnimation(std::string animationName) {
    if (FindAnimation(animationName))
        throw SkeletonError("animation '" + animationName + "' defined twice");
    _animations.push_back(std::make_unique<Animation>(std::move(animationName)));
    return *_animations.back();
}

int SkeletonData::FindBone(std::string_view boneName) const {
    for (const BoneData& b : _bones)
        if (b.name == boneName) return b.index;
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (const SlotData& s : _slots)
        if (s.name == slotName) return s.index;
    return -1;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& a : _animations)
        if (a->name() == animationName) return a.get();
    return nullptr;
}

}  // namespace engine

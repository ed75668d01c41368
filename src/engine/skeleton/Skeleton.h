#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

namespace engine {

// One posable copy of a SkeletonData: bones, slots and the draw order. Made once per
// animated object; posing and updating it never allocates.
class Skeleton {
  public:
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *_data; }

    std::span<Bone> bones() { return _bones; }
    std::span<const Bone> bones() const { return _bones; }
    std::span<Slot> slots() { return _slots; }
    std::span<const Slot> slots() const { return _slots; }
    // Slots back to front; starts in the data's slot order and may be rearranged by code.
    std::vector<Slot*>& drawOrder() { return _drawOrder; }
    const std::vector<Slot*>& drawOrder() const { return _drawOrder; }
    Bone* rootBone() { return _bones.empty() ? nullptr : &_bones[0]; }

    // Null when absent (the first of that name).
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    const Slot* FindSlot(std::string_view name) const;

    // Placement of the whole skeleton in its object's space.
    Vec2 position;
    float scaleX = 1.f, scaleY = 1.f;
    bool flipX = false, flipY = false;
    // Multiplies every slot's colour.
    Color color = Color::White();

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Colours, attachments, visibility and draw order.
    void SetSlotsToSetupPose();
    // Recomputes every bone's world placement from the local poses.
    void UpdateWorldTransform();

  private:
    const SkeletonData* _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<Slot*> _drawOrder;
};

}  // namespace engine

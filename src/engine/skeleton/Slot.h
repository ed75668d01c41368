#pragma once
#include <string_view>

#include "engine/math/Color.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Bone;
struct Sprite;

// A slot of a skeleton instance: which attachment hangs on its bone now, its colour, and
// whether code has hidden it.
class Slot {
  public:
    Slot(const SlotData& data, Bone& bone) : _data(&data), _bone(&bone) { SetToSetupPose(); }

    const SlotData& data() const { return *_data; }
    const std::string& name() const { return _data->name; }
    Bone& bone() const { return *_bone; }

    // Multiplies the attachment's colour; animated by colour keys.
    Color color = Color::White();
    // Left to code: a hidden slot draws nothing whatever its attachment.
    bool visible = true;

    const RegionAttachment* attachment() const { return _attachment; }
    int attachmentIndex() const { return _attachmentIndex; }
    // -1 shows nothing; an index out of range is treated as -1.
    void SetAttachment(int index);
    // An empty name shows nothing; false (and no change) when the slot has no such attachment.
    bool SetAttachment(std::string_view attachmentName);
    // The sprite drawn now, or null.
    const Sprite* sprite() const;

    void SetToSetupPose();

  private:
    const SlotData* _data;
    Bone* _bone;
    const RegionAttachment* _attachment = nullptr;
    int _attachmentIndex = -1;
};

}  // namespace engine

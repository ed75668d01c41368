#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/skeleton/Animation.h"

namespace engine {

struct Sprite;

// A bone's local placement relative to its parent: position, rotation (degrees,
// counter-clockwise) and scale.
struct BonePose {
    float x = 0.f, y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
};

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // always lower than index: parents come first
    BonePose setup;
};

// A picture hung on a slot's bone: the sprite of the image registered under `path`
// (Resources, packed by Sprites), placed around the sprite's pivot by an offset, rotation
// and scale in bone space, and tinted.
struct RegionAttachment {
    RegionAttachment() = default;
    RegionAttachment(std::string _name, std::string _path, Vec2 _offset = {}, float _rotation = 0.f,
                     Vec2 _scale = {1.f, 1.f}, Color _color = Color::White())
        : name(std::move(_name)),
          path(std::move(_path)),
          offset(_offset),
          rotation(_rotation),
          scale(_scale),
          color(_color) {}

    std::string name;
    std::string path;
    Vec2 offset;
    float rotation = 0.f;
    Vec2 scale{1.f, 1.f};
    Color color = Color::White();

    // The packed sprite, looked up on first use (null while no picture is registered).
    const Sprite* sprite() const;

  private:
    mutable const Sprite* _sprite = nullptr;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color = Color::White();
    int setupAttachment = -1;  // index into attachments, -1 for none
    std::vector<RegionAttachment> attachments;

    // -1 when the slot has no attachment of that name.
    int FindAttachment(std::string_view attachmentName) const;
};

// The shared, immutable-once-built description of a skeleton: bones (parents first),
// slots in setup draw order, their attachments, and named animations. Content builds one per
// skeleton and registers it in Resources; every Skeleton made from it shares it.
class SkeletonData {
  public:
    explicit SkeletonData(std::string name = {});
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    const std::string& name() const { return _name; }

    // Builders. Names are unique per kind; a bad parent, bone or slot raises SkeletonError.
    int AddBone(std::string boneName, int parent = -1, BonePose setup = {});
    int AddSlot(std::string slotName, int bone, Color color = Color::White());
    // The first attachment of a slot becomes its setup attachment.
    int AddAttachment(int slot, RegionAttachment attachment);
    void SetSetupAttachment(int slot, std::string_view attachmentName);
    Animation& AddAnimation(std::string animationName);

    const std::vector<BoneData>& bones() const { return _bones; }
    const std::vector<SlotData>& slots() const { return _slots; }
    const std::vector<std::unique_ptr<Animation>>& animations() const { return _animations; }

    // -1 / null when absent.
    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    const Animation* FindAnimation(std::string_view animationName) const;

  private:
    std::string _name;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<std::unique_ptr<Animation>> _animations;  // stable addresses for track entries
};

}  // namespace engine

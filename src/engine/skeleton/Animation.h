#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/skeleton/Curve.h"

namespace engine {

class Skeleton;

// What a timeline drives. Bone values are relative to the setup pose (rotation and
// translation added, scale multiplied); slot colours and attachments are absolute.
enum class TimelineKind : uint8_t { Rotate, Translate, Scale, Color, Attachment };

// One key: its time, up to four values, and how it moves to the next key.
struct Keyframe {
    float time = 0.f;
    float v[4] = {0.f, 0.f, 0.f, 0.f};
    Curve curve;
};

// The keys of one property of one bone or slot, sorted by time.
struct Timeline {
    TimelineKind kind = TimelineKind::Rotate;
    int target = 0;  // bone index, or slot index for colour and attachment
    std::vector<Keyframe> frames;
};

// A named set of timelines. Before its first key a timeline leaves its property in the setup
// pose, after its last key it holds the last key's value; attachment keys are always stepped.
class Animation {
  public:
    explicit Animation(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    // The time of the last key, unless set explicitly (an animation that ends with a pause).
    float duration() const { return _duration; }
    void SetDuration(float seconds) {
        _duration = seconds;
        _explicitDuration = true;
    }
    const std::vector<Timeline>& timelines() const { return _timelines; }

    // Builders; a key at the time of an existing key of the same timeline replaces it.
    Animation& RotateKey(int bone, float time, float degrees, Curve curve = {});
    Animation& TranslateKey(int bone, float time, Vec2 offset, Curve curve = {});
    Animation& ScaleKey(int bone, float time, Vec2 scale, Curve curve = {});
    Animation& ColorKey(int slot, float time, Color color, Curve curve = {});
    // `attachment` indexes the slot's attachments; -1 shows nothing.
    Animation& AttachmentKey(int slot, float time, int attachment);

    // Poses the skeleton at `time` (wrapped when looping, held at the end otherwise).
    void Apply(Skeleton& skeleton, float time, bool loop) const;
    // Puts every property this animation keys back to the setup pose.
    void ResetToSetup(Skeleton& skeleton) const;

  private:
    Animation& AddKey(TimelineKind kind, int target, const Keyframe& key);

    std::string _name;
    float _duration = 0.f;
    bool _explicitDuration = false;
    std::vector<Timeline> _timelines;
};

}  // namespace engine

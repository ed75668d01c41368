#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonError.h"

namespace engine {
namespace {

// Values of `tl` at `time` (not before its first key): the bracketing keys blended along the
// earlier key's curve.
void Sample(const Timeline& tl, float time, float out[4]) {
    const std::vector<Keyframe>& f = tl.frames;
    if (time >= f.back().time) {
        std::copy(f.back().v, f.back().v + 4, out);
        return;
    }
    // First key later than `time`; the one before it starts the segment.
    const auto later = std::upper_bound(f.begin(), f.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(later - 1);
    const Keyframe& b = *later;
    const float span = b.time - a.time;
    const float p = a.curve.Apply(span > 0.f ? (time - a.time) / span : 1.f);
    for (int i = 0; i < 4; ++i) out[i] = a.v[i] + (b.v[i] - a.v[i]) * p;
}

// Puts the property `tl` keys back to the setup pose.
void ResetTimeline(const Timeline& tl, Skeleton& skeleton) {
    std::span<Bone> bones = skeleton.bones();
    std::span<Slot> slots = skeleton.slots();
    const auto target = static_cast<size_t>(tl.target);
    switch (tl.kind) {
        case TimelineKind::Rotate:
            if (target < bones.size()) bones[target].rotation = bones[target].data().setup.rotation;
            break;
        case TimelineKind::Translate:
            if (target < bones.size()) {
                bones[target].x = bones[target].data().setup.x;
                bones[target].y = bones[target].data().setup.y;
            }
            break;
        case TimelineKind::Scale:
            if (target < bones.size()) {
                bones[target].scaleX = bones[target].data().setup.scaleX;
                bones[target].scaleY = bones[target].data().setup.scaleY;
            }
            break;
        case TimelineKind::Color:
            if (target < slots.size()) slots[target].color = slots[target].data().color;
            break;
        case TimelineKind::Attachment:
            if (target < slots.size())
                slots[target].SetAttachment(slots[target].data().setupAttachment);
            break;
    }
}

}  // namespace

Animation& Animation::AddKey(TimelineKind kind, int target, const Keyframe& key) {
    if (target < 0) throw SkeletonError("animation '" + _name + "': key on a missing bone or slot");
    if (!(key.time >= 0.f)) throw SkeletonError("animation '" + _name + "': negative key time");
    auto tl = std::find_if(_timelines.begin(), _timelines.end(),
                           [&](const Timeline& t) { return t.kind == kind && t.target == target; });
    if (tl == _timelines.end()) {
        _timelines.push_back(Timeline{kind, target, {}});
        tl = _timelines.end() - 1;
    }
    auto at = std::lower_bound(tl->frames.begin(), tl->frames.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != tl->frames.end() && at->time == key.time)
        *at = key;
    else
        tl->frames.insert(at, key);
    if (!_explicitDuration) _duration = std::max(_duration, key.time);
    return *this;
}

Animation& Animation::RotateKey(int bone, float time, float degrees, Curve curve) {
    return AddKey(TimelineKind::Rotate, bone, Keyframe{time, {degrees, 0.f, 0.f, 0.f}, curve});
}

Animation& Animation::TranslateKey(int bone, float time, Vec2 offset, Curve curve) {
    return AddKey(TimelineKind::Translate, bone,
                  Keyframe{time, {offset.x, offset.y, 0.f, 0.f}, curve});
}

Animation& Animation::ScaleKey(int bone, float time, Vec2 scale, Curve curve) {
    return AddKey(TimelineKind::Scale, bone, Keyframe{time, {scale.x, scale.y, 0.f, 0.f}, curve});
}

Animation& Animation::ColorKey(int slot, float time, Color color, Curve curve) {
    return AddKey(TimelineKind::Color, slot,
                  Keyframe{time, {color.r, color.g, color.b, color.a}, curve});
}

Animation& Animation::AttachmentKey(int slot, float time, int attachment) {
    return AddKey(
        TimelineKind::Attachment, slot,
        Keyframe{time, {static_cast<float>(attachment), 0.f, 0.f, 0.f}, Curve::Stepped()});
}

void Animation::Apply(Skeleton& skeleton, float time, bool loop) const {
    if (loop && _duration > 0.f) {
        time = std::fmod(time, _duration);
        if (time < 0.f) time += _duration;
    } else if (time > _duration) {
        time = _duration;
    }
    std::span<Bone> bones = skeleton.bones();
    std::span<Slot> slots = skeleton.slots();
    float v[4];
    for (const Timeline& tl : _timelines) {
        if (tl.frames.empty()) continue;
        const auto target = static_cast<size_t>(tl.target);
        const bool onBone = tl.kind == TimelineKind::Rotate || tl.kind == TimelineKind::Translate ||
                            tl.kind == TimelineKind::Scale;
        if (onBone ? target >= bones.size() : target >= slots.size())
            continue;  // data of another skeleton
        if (time < tl.frames.front().time) {
            ResetTimeline(tl, skeleton);
            continue;
        }
        Sample(tl, time, v);
        switch (tl.kind) {
            case TimelineKind::Rotate: {
                Bone& b = bones[target];
                b.rotation = b.data().setup.rotation + v[0];
                break;
            }
            case TimelineKind::Translate: {
                Bone& b = bones[target];
                b.x = b.data().setup.x + v[0];
                b.y = b.data().setup.y + v[1];
                break;
            }
            case TimelineKind::Scale: {
                Bone& b = bones[target];
                b.scaleX = b.data().setup.scaleX * v[0];
                b.scaleY = b.data().setup.scaleY * v[1];
                break;
            }
            case TimelineKind::Color:
                slots[target].color = Color(v[0], v[1], v[2], v[3]);
                break;
            case TimelineKind::Attachment: {
                // Stepped: Sample returned the key at or before `time` (v0 == v1 within it).
                slots[target].SetAttachment(static_cast<int>(std::lround(v[0])));
                break;
            }
        }
    }
}

void Animation::ResetToSetup(Skeleton& skeleton) const {
    for (const Timeline& tl : _timelines) ResetTimeline(tl, skeleton);
}

}  // namespace engine

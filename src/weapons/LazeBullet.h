#pragma once
#include "engine/core/Object.h"
#include "weapons/CanonPlugin.h"

namespace engine {
class SpriteRenderer;
}

class Canon;
class LazeLine;

// The laser: two beams from the cannon's arms that sweep sideways in mirror image for the life
// of the attachment, shown only while the cannon fires.
class LazeBullet : public CanonPlugin {
  public:
    // Set in the template.
    engine::Ref<::Canon> Canon;
    engine::Ref<LazeLine> LeftLaze;
    engine::Ref<LazeLine> RightLaze;
    engine::SpriteRenderer* HandLeft = nullptr;
    engine::SpriteRenderer* HandRight = nullptr;

    void Start() override;
    void Update() override;
};

#include "weapons/LazeBullet.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Slot.h"
#include "weapons/Canon.h"
#include "weapons/LazeLine.h"

void LazeBullet::Start() {
    if (LeftLaze) LeftLaze->TweenLaze(-1);
    if (RightLaze) RightLaze->TweenLaze(1);
}

void LazeBullet::Update() {
    if (!Canon) return;
    // The hands ride the arms' bones, which the cannon's animation moves.
    if (HandLeft && Canon->LeftArm)
        HandLeft->transform().SetPosition(Canon->LeftArm->bone().GetWorldPosition(transform()));
    if (HandRight && Canon->RightArm)
        HandRight->transform().SetPosition(Canon->RightArm->bone().GetWorldPosition(transform()));
}

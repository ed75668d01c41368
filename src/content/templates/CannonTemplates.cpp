// The ten cannon templates: a skeleton standing on its ground line (the object's origin), the
// trigger area over wheels, base and body (tag "canon"), the muzzle node and the bullet template.
#include <string>

#include "content/art/CannonArt.h"
#include "content/skeletons/SkeletonNames.h"
#include "content/templates/PhysicsLayers.h"
#include "content/templates/TemplateKit.h"
#include "content/templates/Templates.h"
#include "content/templates/Tuning.h"
#include "content/templates/WeaponTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "weapons/Canon.h"

using engine::GameObject;

namespace content::templates {
namespace {

constexpr float kPixelsPerUnit = 100.f;  // the cannon skeletons' units

void BuildCannon(GameObject& root, int id) {
    using Rig = art::CannonRig;
    root.tag = "canon";
    root.layer = layers::kCanon;
    // Moved by code and tweens; a kinematic body keeps its area in touch with balls and coins.
    root.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* area = root.AddComponent<engine::BoxCollider2D>();
    area->SetSize({Rig::kColliderWidth / kPixelsPerUnit, Rig::kColliderHeight / kPixelsPerUnit});
    area->SetOffset({0.f, Rig::kColliderHeight / kPixelsPerUnit * 0.5f});
    area->SetTrigger(true);

    auto* skeleton = root.AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonDataPath = skeletons::CannonSkeletonPath(id);
    skeleton->startingAnimation = skeletons::kCannonIdle;
    skeleton->sortingOrder = kOrderCannon;

    GameObject* muzzle = GameObject::Create("BulletEmiter", &root);
    muzzle->transform().SetLocalPosition(
        {Rig::kMuzzle.x / kPixelsPerUnit, Rig::kMuzzle.y / kPixelsPerUnit});

    auto* canon = root.AddComponent<Canon>();
    canon->CanonId = id;
    canon->AnimName = skeletons::kCannonFire;
    canon->IdleName = skeletons::kCannonIdle;
    canon->BulletVelocity = {0.f, tuning::kBulletSpeed};
    canon->MaxSpeed = 40.f;
    canon->BoxCollider2D = area;
    canon->Bullet = engine::Resources::Load<engine::Prefab>(kBullet);
    canon->BulletEmiter = &muzzle->transform();
    canon->SkeletonAnimation = skeleton;

    if (art::kCannonAttachment[id] == art::CannonAttachment::Rocket)
        AddRocketLauncher(root, *canon);
    if (art::kCannonAttachment[id] == art::CannonAttachment::Laser) AddLaser(root, *canon);
}

}  // namespace

void RegisterCannonTemplates() {
    for (int id = 0; id < kCannonCount; ++id)
        RegisterTemplate(CannonPath(id), "Canon_" + std::to_string(id),
                         [id](GameObject& root) { BuildCannon(root, id); });
}

}  // namespace content::templates

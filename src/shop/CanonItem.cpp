#include "shop/CanonItem.h"

#include <algorithm>

#include "app/TavikPool.h"
#include "data/Preference.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

int32_t CanonItem::UnlockLevel(int32_t canonId) {
    if (canonId == 9) return 50;
    if (canonId == 8) return 20;
    return 0;
}

bool CanonItem::Locked(int32_t canonId) {
    const DataGame& data = Preference::Instance().DataGame;
    const int32_t level = UnlockLevel(canonId);
    if (level == 0 || canonId < 0 || canonId >= static_cast<int32_t>(data.CannonStatuses.size()))
        return false;
    return data.CurrentLevel < level && !data.CannonStatuses[static_cast<size_t>(canonId)].IsOpen;
}

void CanonItem::SetFocus(bool isFocus) {
    _isFocus = isFocus;
    if (UnlockLevel(CanonId) > 0 && SkeletonGraphic) {
        const bool locked = Locked(CanonId);
        if (auto* label =
                SkeletonGraphic->gameObject()->GetComponentInChildren<engine::ui::Text>(true))
            label->gameObject()->SetActive(locked);
        SkeletonGraphic->SetColor(locked ? engine::Color::Black() : engine::Color::White());
        if (locked) _isFocus = false;
    }
    if (GoPlugin) GoPlugin->SetActive(_isFocus);
    PlayAnim(_isFocus ? FireName : IdleName);
}

void CanonItem::PlayAnim(const std::string& name) {
    if (!SkeletonGraphic) return;
    try {
        SkeletonGraphic->animationState().SetAnimation(0, name, true);
    } catch (...) {
        try {
            SkeletonGraphic->animationState().ClearTracks();
        } catch (...) {
        }
    }
}

void CanonItem::Start() {
    for (size_t i = 0; i < LaserHands.size(); ++i)
        if (LaserHands[i]) TweenLaze(*LaserHands[i], i == 0 ? -1 : 1);
}

void CanonItem::Update() {
    if (!_isFocus || !gameObject()->activeInHierarchy()) return;
    _timeSpawn += engine::Time::fixedDeltaTime;
    const float interval = 1.f / std::min(_fireSpeed, _maxSpeed);
    if (_timeSpawn < interval) return;
    _timeSpawn -= interval;
    const float num = std::max((_oddSpeed + _fireSpeed) / _maxSpeed, 1.f);
    _oddSpeed = std::max(
        0.f, _oddSpeed + _fireSpeed - _maxSpeed * static_cast<float>(static_cast<int>(num)));
    if (BulletEmitter) SpawnBullet(BulletEmitter->transform().position(), static_cast<int>(num));
}

void CanonItem::SpawnBullet(engine::Vec2 position, int num) {
    engine::Transform* parent = transform().parent();
    if (parent) parent = parent->parent();
    if (parent) parent = parent->parent();
    if (!BulletPrefab || !parent) return;
    for (int i = 0; i < num; ++i) {
        engine::GameObject* go = TavikPool::Spawn(BulletPrefab, parent->gameObject());
        if (!go) continue;
        auto* image = go->GetComponent<engine::ui::Image>();
        if (image && SpriteBullet) image->SetSprite(SpriteBullet);
        engine::Transform& t = go->transform();
        t.SetPosition(position);
        auto* rect = engine::ui::RectTransform::Of(go);
        const float w = rect ? rect->width() : 0.f;
        const float x = t.localPosition().x - w * static_cast<float>(num - 1) * 1.25f / 2.f +
                        w * static_cast<float>(i) * 1.25f;
        engine::Tweens::LocalMoveX(t, x, 0.13f);
    }
}

void CanonItem::TweenLaze(engine::Transform& hand, int t) {
    const float side = static_cast<float>(t);
    engine::Tweens::NewSequence()
        .AppendInterval(0.5f)
        .Append(engine::Tweens::LocalRotate(hand, -30.f * side, 0.5f))
        .Append(engine::Tweens::LocalRotate(hand, 30.f * side, 1.f))
        .Append(engine::Tweens::LocalRotate(hand, 0.f, 0.5f))
        .SetLoops(-1)
        .SetTarget(hand.gameObject());
}

#include "app/BaseController.h"

#include <charconv>
#include <string>

#include "app/GameController.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"

engine::Ref<GameController> BaseController::_gameController;

GameController* BaseController::GameController() {
    if (!_gameController) _gameController = engine::FindObjectOfType<::GameController>(true);
    return _gameController.Get();
}

engine::GameObject* BaseController::InstantiatePrefab(std::string_view resources) {
    const engine::Prefab* prefab = engine::Resources::Load<engine::Prefab>(resources);
    if (!prefab) {
        engine::Log::Error("no template stored at '%.*s'", static_cast<int>(resources.size()),
                           resources.data());
        return nullptr;
    }
    return prefab->Instantiate();
}

engine::ui::Image* BaseController::CreateImage(const engine::Sprite* sprite,
                                               engine::GameObject* parent) {
    // Images made here by the dozen (confetti, flying coins) are built into the ones destroyed.
    static const char kImageTree = 0;
    engine::World& world = engine::World::Current();
    engine::World::RemakeScope remake(world, &kImageTree);
    engine::GameObject* go = world.CreateObject("Image");
    engine::ui::RectTransform::Ensure(go);
    go->transform().SetParent(parent ? &parent->transform() : nullptr, false);
    auto* image = go->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetNativeSize();
    go->transform().SetLocalScale(1.f);
    return image;
}

engine::ui::Image* BaseController::CreateImage(std::string_view resource,
                                               engine::GameObject* parent) {
    return CreateImage(engine::Sprites::Get(resource), parent);
}

void BaseController::TweenNumber(int to, engine::ui::Text* label) {
    if (!label) return;
    // Callers use it on labels that show plain integers; anything else starts from 0.
    const std::string& text = label->text();
    int from = 0;
    std::from_chars(text.data(), text.data() + text.size(), from);
    TweenNumber(from, to, label, 0.5f);
}

void BaseController::TweenNumber(int from, int to, engine::ui::Text* label, float time) {
    if (!label) return;
    engine::Ref<engine::ui::Text> target(label);
    label->SetText(std::to_string(from));
    engine::Tweens::Int(from, to, time,
                        [target](int value) {
                            if (target) target->SetText(std::to_string(value));
                        })
        .SetEase(engine::Ease::Linear)
        .SetTarget(label);
}

#include "app/BaseController.h"

#include "app/GameController.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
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

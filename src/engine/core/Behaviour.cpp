#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/util/Log.h"

namespace engine {

Behaviour::~Behaviour() {
    if (_gameObject && World::CurrentOrNull()) _gameObject->world().routines().StopAll(this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (enabled && _gameObject) _gameObject->world().NoteMayStart();
    if (!_gameObject || !_gameObject->activeInHierarchy() || !_awoken) return;
    if (enabled && !_onEnableCalled) {
        _onEnableCalled = true;
        OnEnable();
    } else if (!enabled && _onEnableCalled) {
        // A disabled behaviour keeps its routines running; only deactivation stops them.
        _onEnableCalled = false;
        OnDisable();
    }
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    if (!_gameObject || !_gameObject->activeInHierarchy()) {
        Log::Warning("routine not started: '%s' is inactive",
                     _gameObject ? _gameObject->name.c_str() : "?");
        return 0;
    }
    return _gameObject->world().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) {
    if (_gameObject) _gameObject->world().routines().Stop(id);
}

void Behaviour::StopAllCoroutines() {
    if (_gameObject) _gameObject->world().routines().StopAll(this);
}

}  // namespace engine

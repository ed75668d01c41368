#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/util/Log.h"

namespace engine {

Behaviour::~Behaviour() {
    if (gameObject_ && World::CurrentOrNull()) gameObject_->world().routines().StopAll(this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (enabled && !onEnableCalled_) {
        onEnableCalled_ = true;
        OnEnable();
    } else if (!enabled && onEnableCalled_) {
        // A disabled behaviour keeps its routines running; only deactivation stops them.
        onEnableCalled_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("routine not started: '%s' is inactive",
                     gameObject_ ? gameObject_->name.c_str() : "?");
        return 0;
    }
    return gameObject_->world().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) {
    if (gameObject_) gameObject_->world().routines().Stop(id);
}

void Behaviour::StopAllCoroutines() {
    if (gameObject_) gameObject_->world().routines().StopAll(this);
}

}  // namespace engine

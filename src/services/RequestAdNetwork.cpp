#include "services/RequestAdNetwork.h"

#include "services/LocalServicesConfig.h"

void RequestAdNetwork::Initialize(std::string_view applicationId) {
    _applicationId.assign(applicationId.empty() ? std::string_view("unset") : applicationId);
}

void RequestAdNetwork::LoadRewarded(std::string_view unitId) {
    _unitId.assign(unitId);
    _state = State::Loading;
    _loadLeft = LocalServicesConfig::Current().requestLoadSeconds;
    if (_loadLeft <= 0.f) FinishLoad();
}

void RequestAdNetwork::Tick(float seconds) {
    if (_state != State::Loading) return;
    _loadLeft -= seconds;
    if (_loadLeft <= 0.f) FinishLoad();
}

void RequestAdNetwork::FinishLoad() {
    const LocalServicesConfig& config = LocalServicesConfig::Current();
    if (!Initialized()) {
        _state = State::Failed;
        if (events.failedToLoad) events.failedToLoad("the network is not initialised");
    } else if (config.requestLoadFails) {
        _state = State::Failed;
        if (events.failedToLoad) events.failedToLoad("internal error");
    } else if (!config.requestAvailable) {
        _state = State::Failed;
        if (events.failedToLoad) events.failedToLoad("no fill for unit " + _unitId);
    } else {
        _state = State::Loaded;
        if (events.loaded) events.loaded();
    }
}

void RequestAdNetwork::Show(const VideoPresenter& present) {
    if (_state != State::Loaded) return;
    _state = State::Showing;
    if (events.opening) events.opening();
    // A video that cannot play closes again at once, without a reward.
    if (LocalServicesConfig::Current().choice == LocalServicesConfig::Choice::Fail || !present) {
        _state = State::Empty;
        if (events.closed) events.closed();
        return;
    }
    if (events.started) events.started();
    present([this](bool watchedToEnd) {
        _state = State::Empty;
        if (watchedToEnd && events.rewarded) events.rewarded("coins", 1.0);
        if (events.closed) events.closed();
    });
}

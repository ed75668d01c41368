#include "services/PlacementAdNetwork.h"

#include <utility>

#include "services/LocalServicesConfig.h"

PlacementAdNetwork::PlacementAdNetwork(std::string placementId)
    : _placementId(std::move(placementId)) {
    StartLoading();
}

void PlacementAdNetwork::StartLoading() {
    _loadLeft = LocalServicesConfig::Current().placementLoadSeconds;
    _ready = _loadLeft <= 0.f;
}

bool PlacementAdNetwork::IsReady(std::string_view placementId) const {
    return _ready && !_showing && placementId == _placementId &&
           LocalServicesConfig::Current().placementAvailable;
}

void PlacementAdNetwork::Tick(float seconds) {
    if (_ready || _showing) return;
    _loadLeft -= seconds;
    if (_loadLeft <= 0.f) _ready = true;
}

void PlacementAdNetwork::Show(std::string_view placementId, const VideoPresenter& present,
                              ShowCallback callback) {
    if (!IsReady(placementId) || !present ||
        LocalServicesConfig::Current().choice == LocalServicesConfig::Choice::Fail) {
        if (callback) callback(ShowResult::Failed);
        return;
    }
    _showing = true;
    _ready = false;
    present([this, callback = std::move(callback)](bool watchedToEnd) {
        _showing = false;
        StartLoading();
        if (callback) callback(watchedToEnd ? ShowResult::Finished : ShowResult::Skipped);
    });
}

#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "services/VideoPresenter.h"

// The local placement-driven rewarded-video network: it loads its own videos (after the
// configured delay, again after every show) and is only asked whether a named placement is
// ready and to show it, answering with finished, skipped or failed.
class PlacementAdNetwork {
  public:
    enum class ShowResult : uint8_t { Finished, Skipped, Failed };
    using ShowCallback = std::function<void(ShowResult)>;

    // The placement it serves (the platform's own configuration).
    explicit PlacementAdNetwork(std::string placementId = "rewardedVideo");

    bool IsReady(std::string_view placementId) const;
    bool IsShowing() const { return _showing; }
    void Show(std::string_view placementId, const VideoPresenter& present, ShowCallback callback);
    void Tick(float seconds);

  private:
    void StartLoading();

    std::string _placementId;
    bool _ready = false;
    bool _showing = false;
    float _loadLeft = 0.f;
};

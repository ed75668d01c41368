#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "services/PlacementAdNetwork.h"
#include "services/RequestAdNetwork.h"
#include "services/VideoCard.h"

namespace engine {
class Prefab;
}

// The game's one entry point for rewarded videos, over two networks: the request network, into
// whose handle a video is requested, and the placement network, which loads its own. A show
// picks one of them at random and falls back to the other; an earned reward calls the requester
// back one frame later from the per-frame update, never from inside a network's event. Here both
// networks are local stand-ins (settings in LocalServicesConfig) showing their videos on a
// VideoCard.
class AdsController : public BaseController {
  public:
    using AdCallBack = std::function<void()>;

    // Names of the two networks in the analytics of a show.
    static constexpr const char* kRequestNetworkName = "request_network";
    static constexpr const char* kPlacementNetworkName = "placement_network";

    AdsController();

    // The placement network's rewarded placement (configuration).
    std::string placementId;
    // While true IsReady answers false (for tests); cleared when the controller starts.
    bool testNoAdAvailable = false;
    // The template of the card the videos play on (set by the stage's builder).
    const engine::Prefab* VideoCardPrefab = nullptr;

    bool IsReady() const;
    // Shows a video when one is ready; `callback` runs one frame after the reward is earned and
    // never when the video is skipped, fails or is closed early. The latest callback replaces
    // any earlier one.
    void ShowReward(AdCallBack callback);
    // Whether the placement network is showing a video right now.
    bool IsShow() const { return _placement.IsShowing(); }
    // Whether a video card is up (either network).
    bool ShowingVideo() const;

    void HandleShowResult(PlacementAdNetwork::ShowResult result);

    int VideosShown() const { return _videosShown; }
    int RewardsPaid() const { return _rewardsPaid; }
    RequestAdNetwork& requestNetwork() { return _request; }
    PlacementAdNetwork& placementNetwork() { return _placement; }
    VideoCard* videoCard() const { return _card.Get(); }

  public:
    // Engine callbacks.
    void Start() override;
    void Update() override;
    // Routines stop with the object: a reward on its way is dropped.
    void OnDisable() override { _rewardPending = false; }

  private:
    engine::Routine StartReward();
    void RewardEarned();
    void RequestVideo();
    void ShowOnPlacement();
    void ShowOnRequest();
    void LogShow(const char* network);
    void PresentVideo(VideoEnded ended);
    int DrawNetwork();

    RequestAdNetwork _request;
    PlacementAdNetwork _placement;
    VideoPresenter _presenter;
    engine::Ref<VideoCard> _card;
    AdCallBack adCallBack;
    uint32_t _draw = 1;
    bool _started = false;
    bool _rewardPending = false;
    int _videosShown = 0;
    int _rewardsPaid = 0;
};

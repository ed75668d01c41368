#include "services/AdsController.h"

#include <utility>

#include "app/GameController.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/util/Log.h"
#include "services/AnalyticsController.h"
#include "services/LocalServicesConfig.h"
#include "services/VideoCard.h"

AdsController::AdsController()
    : placementId(LocalServicesConfig::Current().placementId),
      _placement(LocalServicesConfig::Current().placementId) {
    _presenter = [this](VideoEnded ended) { PresentVideo(std::move(ended)); };
}

void AdsController::Start() {
    const LocalServicesConfig& config = LocalServicesConfig::Current();
    testNoAdAvailable = false;
    _draw = config.networkSeed * 2654435761u + 1u;
    _request.Initialize(config.applicationId);
    _request.SetiOSAppPauseOnBackground(true);
    RequestAdNetwork::Events& e = _request.events;
    e.loaded = [] { engine::Log::Debug("HandleRewardBasedVideoLoaded event received"); };
    e.failedToLoad = [](const std::string& message) {
        engine::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: %s",
                          message.c_str());
    };
    e.opening = [] { engine::Log::Debug("HandleRewardBasedVideoOpened event received"); };
    e.started = [] { engine::Log::Debug("HandleRewardBasedVideoStarted event received"); };
    e.rewarded = [this](const std::string&, double) { RewardEarned(); };
    e.closed = [this] {
        engine::Log::Debug("HandleRewardBasedVideoClosed event received");
        RequestVideo();
    };
    e.leavingApplication = [] {
        engine::Log::Debug("HandleRewardBasedVideoLeftApplication event received");
    };
    _started = true;
    RequestVideo();
}

void AdsController::Update() {
    const float dt = engine::Time::unscaledDeltaTime;
    _request.Tick(dt);
    _placement.Tick(dt);
}

void AdsController::RequestVideo() {
    _request.LoadRewarded(LocalServicesConfig::Current().rewardedUnitId);
}

bool AdsController::IsReady() const {
    if (testNoAdAvailable) return false;
    if (_placement.IsReady(placementId)) return true;
    return _request.IsLoaded();
}

bool AdsController::ShowingVideo() const { return _card && _card->Showing(); }

int AdsController::DrawNetwork() {
    // xorshift32: the draw has its own sequence, so videos do not shift the game's randomness.
    _draw ^= _draw << 13;
    _draw ^= _draw >> 17;
    _draw ^= _draw << 5;
    return static_cast<int>(_draw & 1u);
}

void AdsController::ShowReward(AdCallBack callback) {
    adCallBack = std::move(callback);
    if (testNoAdAvailable || ShowingVideo()) return;
    const bool placementReady = _placement.IsReady(placementId);
    const bool requestLoaded = _request.IsLoaded();
    if (DrawNetwork() == 1) {
        if (placementReady)
            ShowOnPlacement();
        else if (requestLoaded)
            ShowOnRequest();
    } else {
        if (requestLoaded) {
            ShowOnRequest();
        } else if (placementReady) {
            RequestVideo();
            ShowOnPlacement();
        }
    }
}

void AdsController::ShowOnPlacement() {
    ++_videosShown;
    _placement.Show(placementId, _presenter,
                    [this](PlacementAdNetwork::ShowResult r) { HandleShowResult(r); });
    LogShow(kPlacementNetworkName);
}

void AdsController::ShowOnRequest() {
    ++_videosShown;
    _request.Show(_presenter);
    LogShow(kRequestNetworkName);
}

void AdsController::LogShow(const char* network) {
    if (::AnalyticsController* analytics = GameController::AnalyticsController.Get())
        analytics->LogEvent(::AnalyticsController::WATCH_ADS, ::AnalyticsController::WATCH_ADS_TYPE,
                            network);
}

void AdsController::HandleShowResult(PlacementAdNetwork::ShowResult result) {
    switch (result) {
        case PlacementAdNetwork::ShowResult::Failed:
            engine::Log::Error("Video failed to show");
            break;
        case PlacementAdNetwork::ShowResult::Skipped:
            engine::Log::Warning("Video was skipped - Do NOT reward the player");
            break;
        case PlacementAdNetwork::ShowResult::Finished:
            engine::Log::Info("Video completed - Offer a reward to the player");
            RewardEarned();
            break;
    }
}

void AdsController::RewardEarned() {
    // One reward is on its way at a time: it runs the latest callback once.
    if (_rewardPending) return;
    _rewardPending = true;
    StartCoroutine(StartReward());
}

engine::Routine AdsController::StartReward() {
    co_await engine::NextFrame();
    _rewardPending = false;
    if (adCallBack) {
        ++_rewardsPaid;
        adCallBack();
    }
}

void AdsController::PresentVideo(VideoEnded ended) {
    const LocalServicesConfig& config = LocalServicesConfig::Current();
    const bool closes = config.choice == LocalServicesConfig::Choice::Close;
    if (config.videoSeconds <= 0.f) {
        ended(!closes);
        return;
    }
    if (!_card && VideoCardPrefab)
        _card = VideoCardPrefab->Instantiate(gameObject())->GetComponent<VideoCard>();
    if (!_card) {
        // Nothing to play it on: the video ends unwatched, so no reward is paid.
        engine::Log::Error("no template for the video card");
        ended(false);
        return;
    }
    _card->Play(config.videoSeconds, closes ? config.closeAfterSeconds : -1.f, std::move(ended));
}

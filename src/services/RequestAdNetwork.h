#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "services/VideoPresenter.h"

// The local request-driven rewarded-video network: initialised with an application identifier,
// asked to load a video for a unit identifier, it loads after the configured delay (or fails to)
// and reports everything through events. Readiness, delay and failure come from
// LocalServicesConfig::Current() when each request is made.
class RequestAdNetwork {
  public:
    enum class State : uint8_t { Empty, Loading, Loaded, Failed, Showing };

    struct Events {
        std::function<void()> loaded;
        std::function<void(const std::string& message)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> started;
        std::function<void(const std::string& type, double amount)> rewarded;
        std::function<void()> closed;
        std::function<void()> leavingApplication;
    };

    void Initialize(std::string_view applicationId);
    bool Initialized() const { return !_applicationId.empty(); }
    // Only iOS honours it; kept so that the controller's start reads like the platform's.
    void SetiOSAppPauseOnBackground(bool pause) { _pauseOnBackground = pause; }

    // Starts loading a video for `unitId`, replacing whatever the handle held.
    void LoadRewarded(std::string_view unitId);
    bool IsLoaded() const { return _state == State::Loaded; }
    State state() const { return _state; }
    // Shows the loaded video through `present`; nothing happens without one.
    void Show(const VideoPresenter& present);
    // Advances a load in progress by `seconds`.
    void Tick(float seconds);

    Events events;

  private:
    void FinishLoad();

    std::string _applicationId;
    std::string _unitId;
    State _state = State::Empty;
    float _loadLeft = 0.f;
    bool _pauseOnBackground = false;
};

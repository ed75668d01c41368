#pragma once
#include <cstdint>
#include <functional>

#include "app/BaseController.h"
#include "engine/core/Routine.h"

// Rewarded video. The desktop has no ad network, so this is a local stand-in with the interface
// callers rely on: `IsReady` answers whether a video could be shown, and `ShowReward` "shows" one
// whose outcome is set by `NextOutcome`; an earned reward calls the caller back one frame later,
// from the per-frame update. The simulated networks with their video card come later.
class AdsController : public BaseController {
public:
    using AdCallBack = std::function<void()>;
    enum class Outcome : uint8_t { Rewarded, Skipped, Failed };

    // Whether a rewarded video could be shown now (settable for tests).
    bool Ready = true;
    // How every shown video ends (settable for tests).
    Outcome NextOutcome = Outcome::Rewarded;

    bool IsReady() const { return Ready; }
    // Shows a video when one is ready; `callback` runs one frame after the reward is earned and
    // never when the video is skipped or fails. The latest callback replaces any earlier one.
    void ShowReward(AdCallBack callback);

    // Videos shown so far.
    int VideosShown() const { return _videosShown; }

protected:
    // Routines stop with the object: a reward on its way is dropped.
    void OnDisable() override { _rewardPending = false; }

private:
    engine::Routine StartReward();

    AdCallBack adCallBack;
    bool _rewardPending = false;
    int _videosShown = 0;
};

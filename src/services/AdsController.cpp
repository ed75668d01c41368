#include "services/AdsController.h"

#include <utility>

void AdsController::ShowReward(AdCallBack callback) {
    adCallBack = std::move(callback);
    if (!IsReady()) return;
    ++_videosShown;
    // A reward already on its way runs the latest callback; no second reward is earned.
    if (NextOutcome != Outcome::Rewarded || _rewardPending) return;
    _rewardPending = true;
    StartCoroutine(StartReward());
}

engine::Routine AdsController::StartReward() {
    co_await engine::NextFrame();
    _rewardPending = false;
    if (adCallBack) adCallBack();
}

#include "data/DataGame.h"

#include "data/Saturating.h"

int32_t DataGame::CoinDrop() const {
    const float p = FirePower;
    float sum = p + static_cast<float>(FireSpeed) / 10.0f;
    sum = sum + 0.6f;
    const float scaled = sum * 0.75f;
    int32_t a = Saturating::TruncateToInt(scaled);
    if (p > static_cast<float>(a)) a = Saturating::TruncateToInt(p);
    return a > 1 ? a : 1;
}

void DataGame::ResetDailyReward() {
    NumBossKill = 0;
    NumPlay = 0;
    NumBallShoot = 0;
    NumUpgradeSpeed = 0;
    for (std::size_t i = 0; i < DoneMi.size(); ++i) DoneMi[i] = false;
    DoneMi2 = false;
    DoneMi4 = false;
}

void DataGame::UpgradeCannonStatuses() {
    if (CannonStatuses.size() > 9) return;
    std::vector<CannonStatus> upgraded(DEFAULT_CANNON_COUNT);
    for (int32_t i = 0; i < DEFAULT_CANNON_COUNT; ++i) upgraded[i].Id = i;
    for (std::size_t i = 0; i < CannonStatuses.size(); ++i) upgraded[i] = CannonStatuses[i];
    CannonStatuses = std::move(upgraded);
}

std::vector<CannonStatus> DataGame::DefaultCannonStatuses() {
    std::vector<CannonStatus> cannons(DEFAULT_CANNON_COUNT);
    for (int32_t i = 0; i < DEFAULT_CANNON_COUNT; ++i) {
        cannons[i].Id = i;
        cannons[i].IsOpen = i < 2;
    }
    return cannons;
}

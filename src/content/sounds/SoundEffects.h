#pragma once
#include <vector>

// The game's sound effects, synthesised as mono samples at 44100 Hz.
namespace content::sounds {

std::vector<float> ButtonClick();
std::vector<float> BallBreak();  // a ball bursts or splits
std::vector<float> BallHit();    // a ball or boss takes a hit
std::vector<float> Monster();
std::vector<float> GunFire();
std::vector<float> Reward();
std::vector<float> BossDie();
std::vector<float> Bomb();
std::vector<float> Rocket();
std::vector<float> CoinFly();
std::vector<float> Success();
std::vector<float> LevelUp();
std::vector<float> CoinCollect();
std::vector<float> Appear();

}  // namespace content::sounds

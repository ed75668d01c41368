#include "content/sounds/Sounds.h"

#include <string>

#include "content/sounds/Music.h"
#include "content/sounds/RefuseSound.h"
#include "content/sounds/SoundEffects.h"
#include "data/DATA_RESOURCES.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"

namespace content {
namespace {

using Audio = DATA_RESOURCES::AUDIO;

struct SoundEntry {
    std::string_view path;
    std::vector<float> (*make)();
};

const SoundEntry kSounds[] = {
    {Audio::BACKGROUND, sounds::Background},
    {Audio::BACKGROUND2, sounds::Background2},
    {Audio::EFFECT_CLICK, sounds::ButtonClick},
    {Audio::BALL_BREAK1, sounds::BallBreak},
    {Audio::BALL_BREAK2, sounds::BallHit},
    {Audio::BOSS, sounds::Monster},
    {Audio::GUN_FIRE, sounds::GunFire},
    {Audio::REWARD, sounds::Reward},
    {Audio::BOSS_DIE, sounds::BossDie},
    {Audio::BOMB, sounds::Bomb},
    {Audio::ROCKET, sounds::Rocket},
    {Audio::COIN_FLY, sounds::CoinFly},
    {Audio::SUCCESS, sounds::Success},
    {Audio::LEVEL_UP, sounds::LevelUp},
    {Audio::COIN_COLLECT, sounds::CoinCollect},
    {Audio::APPEAR, sounds::Appear},
    {sounds::kRefusePath, sounds::Refuse},
};

// "Audios/Effect/bomb" -> "bomb", as a clip is named after its file.
std::string ClipName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

const std::vector<std::string_view>& SoundPaths() {
    static const std::vector<std::string_view> paths = [] {
        std::vector<std::string_view> p;
        for (const SoundEntry& e : kSounds) p.push_back(e.path);
        return p;
    }();
    return paths;
}

std::shared_ptr<engine::AudioClip> MakeSound(std::string_view path) {
    for (const SoundEntry& e : kSounds)
        if (e.path == path) return std::make_shared<engine::AudioClip>(ClipName(path), 1, e.make());
    return nullptr;
}

void RegisterSounds() {
    for (const SoundEntry& e : kSounds) {
        const std::string_view path = e.path;
        engine::Resources::Register<engine::AudioClip>(std::string(path),
                                                       [path] { return MakeSound(path); });
    }
}

}  // namespace content

#pragma once
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

// The game's sound clips, synthesised when first loaded.
namespace content {

// Registers a loader for every clip path the game plays ("Audios/Effect/bomb", "Audios/background",
// ...).
void RegisterSounds();
// Every path RegisterSounds covers.
const std::vector<std::string_view>& SoundPaths();
// Synthesises the clip of `path` now; null for an unknown path.
std::shared_ptr<engine::AudioClip> MakeSound(std::string_view path);

}  // namespace content

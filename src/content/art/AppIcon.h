#pragma once
#include "engine/render/Image.h"

namespace content {

// The application icon, drawn from the game's own pictures (a cannon firing at two balls over
// the beach sky): a rounded tile with clear corners or, `maskable`, a full-bleed square whose
// picture keeps inside the central circle that launchers' masks leave. Composed at
// kAppIconMaster pixels and resampled to `size`.
inline constexpr int kAppIconMaster = 512;
engine::Image AppIcon(int size, bool maskable = false);

}  // namespace content

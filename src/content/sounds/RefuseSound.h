#pragma once
#include <vector>

#include "data/DATA_RESOURCES.h"

// The soft "no" of a button that cannot act (an upgrade the coins do not cover).
namespace content::sounds {

inline constexpr const char* kRefusePath = DATA_RESOURCES::AUDIO::REFUSE;

std::vector<float> Refuse();

}  // namespace content::sounds

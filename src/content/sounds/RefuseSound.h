#pragma once
#include <vector>

// The soft "no" of a button that cannot act (an upgrade the coins do not cover).
namespace content::sounds {

inline constexpr const char* kRefusePath = "Audios/Effect/refuse";

std::vector<float> Refuse();

}  // namespace content::sounds

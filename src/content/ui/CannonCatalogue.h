#pragma once
#include <cstdint>

// The cannon shop's catalogue, in the order of its pages: each cannon's name and coin price
// (0: free). Ids 0 and 1 are owned in a new record; 8 and 9 also wait for a cleared level.
namespace content {

struct CannonEntry {
    int32_t id;
    const char* name;
    int32_t price;
    int32_t bulletSprite;  // index of its preview bullet picture, Images/Gameplay/Bullet/_bullet<n>
};

inline constexpr CannonEntry kCannonCatalogue[10] = {
    {0, "Rookie", 0, 0},     {1, "Twin Shot", 0, 1},     {2, "Mortar", 3000, 2},
    {3, "Trident", 8000, 3}, {4, "Rocketeer", 15000, 0}, {5, "Beamer", 25000, 4},
    {6, "Hornet", 40000, 2}, {7, "Prism", 60000, 5},     {8, "Thunder", 90000, 7},
    {9, "Crown", 150000, 9}};

}  // namespace content

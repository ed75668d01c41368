#pragma once
#include <cstdint>

// One cannon's persisted status; the record holds one per cannon, indexed by id.
struct CannonStatus {
    bool IsOpen = false;  // owned
    int32_t NumTry = 0;   // trial runs left while not owned
    int32_t Id = 0;

    bool operator==(const CannonStatus&) const = default;
};

#pragma once
#include <cstdint>

namespace engine {

// The frame clock, written by the world and read everywhere.
struct Time {
    static constexpr float kFrameRate = 60.f;
    static constexpr float kFixedDeltaTime = 0.02f;

    static inline float deltaTime = 1.f / 60.f;  // scaled; the fixed step inside FixedUpdate
    static inline float unscaledDeltaTime = 1.f / 60.f;
    static inline double time = 0.0;  // scaled seconds since the world started
    static inline double unscaledTime = 0.0;
    static inline float timeScale = 1.f;
    static inline float fixedDeltaTime = kFixedDeltaTime;
    static inline uint64_t frameCount = 0;
    static inline int targetFrameRate = 60;
    static inline bool inFixedStep = false;
};

}  // namespace engine

#pragma once
#include <array>

#include "engine/math/Color.h"

// The ten-colour palette of balls, bursts and confetti.
struct GameColor {
    static constexpr engine::Color C1 = engine::Color::FromBytes(135, 225, 9);
    static constexpr engine::Color C2 = engine::Color::FromBytes(9, 255, 169);
    static constexpr engine::Color C3 = engine::Color::FromBytes(9, 254, 255);
    static constexpr engine::Color C4 = engine::Color::FromBytes(9, 213, 255);
    static constexpr engine::Color C5 = engine::Color::FromBytes(175, 163, 255);
    static constexpr engine::Color C6 = engine::Color::FromBytes(9, 89, 255);
    static constexpr engine::Color C7 = engine::Color::FromBytes(223, 63, 255);
    static constexpr engine::Color C8 = engine::Color::FromBytes(255, 63, 219);
    static constexpr engine::Color C9 = engine::Color::FromBytes(255, 63, 129);
    static constexpr engine::Color C10 = engine::Color::FromBytes(255, 67, 63);

    static constexpr std::array<engine::Color, 10> GAME_COLOR = {C1, C2, C3, C4, C5,
                                                                 C6, C7, C8, C9, C10};

    // Palette index of a ball with `hp` hit points: 0 up to 5, then one step per
    // doubling up to 640 (index 7), 8 above; C10 is never a ball colour.
    static constexpr int BallColorIndex(float hp) {
        constexpr float kBounds[] = {5, 10, 20, 40, 80, 160, 320, 640};
        for (int i = 0; i < 8; ++i) {
            if (hp <= kBounds[i]) return i;
        }
        return 8;
    }
    static constexpr const engine::Color& BallColor(float hp) {
        return GAME_COLOR[static_cast<std::size_t>(BallColorIndex(hp))];
    }
};

#pragma once
#include "platform/core/Math.h"

// Where the hero and the monster stand (world units; one unit is one reference pixel of a 1080 × 1920
// screen, and the camera always shows 1920 units of height).
// The hero stands on the right and strikes to the left; the souls wait around and below it.
struct BattleLayout {
    static constexpr Vector3 kHeroAt{250, 340, 0};
    static constexpr Vector3 kMonsterAt{-220, 20, 0};
    static constexpr float kFloorY = -300;
    static constexpr float kBarsY = 520;
    // The hero's hit-point bar stands as far from the middle as the monster's, so both stay on the narrowest
    // screen (9:21 shows ±411 units).
    static constexpr float kHeroBarX = 220;
    static constexpr Vector2 kHpBarSize{320, 32};
    static constexpr float kRouletteY = 650;
    static constexpr float kPixelScale = 4; // pixel-art figures are drawn four units to a pixel
};

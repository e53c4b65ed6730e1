#pragma once
#include "platform/core/Math.h"

// Where the hero and the monster stand (world units; one unit is one reference pixel of a 1080 × 1920
// screen). The x of each is the 9:16 one; scene/ShapeLayout.h holds the x of every shape.
// The hero stands on the right and strikes to the left; the souls wait around and below it.
struct BattleLayout {
    static constexpr Vector3 kHeroAt{250, 340, 0};
    static constexpr Vector3 kMonsterAt{-220, 20, 0};
    static constexpr float kFloorY = -300;
    static constexpr float kBarsY = 520;
    static constexpr Vector2 kHpBarSize{320, 32};
    static constexpr float kRouletteY = 650;
    static constexpr float kPixelScale = 4; // pixel-art figures are drawn four units to a pixel
};

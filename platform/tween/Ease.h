#pragma once

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InBack,
    OutBack,
    InOutBack,
};

// What a tween uses unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// t in [0, 1] → eased progress (Back eases overshoot).
float EvaluateEase(Ease e, float t);

/*
 * Turns linear progress into eased progress with one polynomial per curve and no state. Each curve
 * runs from 0 at t = 0 to 1 at t = 1, up to rounding; t is not clamped here.
 */
#include "platform/tween/Ease.h"

float EvaluateEase(Ease e, float t) {
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        // The halves meet at 0.5: 2 * 0.25 = 0.5 and 1 - 1 / 2 = 0.5.
        return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
        float u = -2 * t + 2;
        return t < 0.5f ? 4 * t * t * t : 1 - u * u * u / 2;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = 1 - t;
        return 1 - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
        float u = -2 * t + 2;
        return t < 0.5f ? 16 * t * t * t * t * t : 1 - u * u * u * u * u / 2;
    }
    case Ease::InBack:
        // Dips below 0 first: t = 0.5 gives about 0.338 - 0.425 = -0.088.
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
        if (t < 0.5f) {
            float u = 2 * t;
            return (u * u * ((c2 + 1) * u - c2)) / 2;
        }
        float u = 2 * t - 2;
        return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
    }
    }
    // Reached only by a value outside the enum, which eases linearly.
    return t;
}

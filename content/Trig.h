#pragma once

namespace content {

// Sine and cosine from plain arithmetic, so generated pixels and samples never depend on the maths
// library's rounding. Angles in turns (1 = a full circle).
namespace trig {

inline float wrap(float t) {
    t -= static_cast<float>(static_cast<int>(t));
    if (t < 0) t += 1.0f;
    return t;
}

// sin(2π t), accurate to about 1e-4: a degree-7 odd polynomial on a quarter turn.
inline float sinTurns(float t) {
    t = wrap(t);
    float sign = 1.0f;
    if (t >= 0.5f) {
        t -= 0.5f;
        sign = -1.0f;
    }
    if (t > 0.25f) t = 0.5f - t;
    const float x = t * 6.2831853f, x2 = x * x;
    return sign * x * (1.0f - x2 / 6.0f * (1.0f - x2 / 20.0f * (1.0f - x2 / 42.0f)));
}

inline float cosTurns(float t) {
    return sinTurns(t + 0.25f);
}

} // namespace trig

namespace trig {

// 2^x from a Taylor series on the fraction and an exact power of two for the rest.
inline float pow2(float x) {
    int n = static_cast<int>(x);
    if (static_cast<float>(n) > x) --n;
    const float f = (x - static_cast<float>(n)) * 0.69314718f;
    float term = 1.0f, sum = 1.0f;
    for (int k = 1; k <= 8; ++k) {
        term *= f / static_cast<float>(k);
        sum += term;
    }
    while (n > 0) {
        sum *= 2.0f;
        --n;
    }
    while (n < 0) {
        sum *= 0.5f;
        ++n;
    }
    return sum;
}

} // namespace trig

} // namespace content

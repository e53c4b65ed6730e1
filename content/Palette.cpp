/*
 * Turns a hue, saturation and lightness into a five-shade ramp, and keeps one ramp for each named
 * colour. ramp() builds its whole table on first use by passing the definitions to make(), which
 * shifts each shade's hue, saturation and lightness before hsl() converts it to bytes.
 */
#include "content/Palette.h"

#include <algorithm>

namespace content {

namespace {

float wrapHue(float h) {
    while (h < 0)
        h += 360.0f;
    while (h >= 360.0f)
        h -= 360.0f;
    return h;
}

// Moves hue h towards target by fraction t along the shorter way round.
float towards(float h, float target, float t) {
    // The raw difference can point the long way round. From 45 to 255 it is 210, which becomes
    // -150, so a fraction of 0.22 gives 45 - 33 = 12.
    float d = target - h;
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return wrapHue(h + d * t);
}

// One channel of the HSL conversion: rises from p to q, holds, falls back and rests at p. The
// callers shift t by a third at most, so a single wrap is enough.
float hueToRgb(float p, float q, float t) {
    if (t < 0) t += 1.0f;
    if (t > 1) t -= 1.0f;
    if (t < 1.0f / 6.0f) return p + (q - p) * 6.0f * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

// Adding 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(v * 255.0f + 0.5f), 0, 255));
}

Rgba hsl(float h, float s, float l) {
    s = std::clamp(s, 0.0f, 1.0f);
    l = std::clamp(l, 0.0f, 1.0f);
    if (s <= 0.0f) return Rgba{toByte(l), toByte(l), toByte(l), 255};
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    const float hh = h / 360.0f;
    return Rgba{toByte(hueToRgb(p, q, hh + 1.0f / 3.0f)), toByte(hueToRgb(p, q, hh)),
                toByte(hueToRgb(p, q, hh - 1.0f / 3.0f)), 255};
}

struct Def {
    float h, s, l;
};

// Indexed by Hue, so the order must match the enum. Hue is in degrees, the other two from 0 to 1.
constexpr Def kDefs[] = {
    // skin
    {24, 0.55f, 0.78f},
    {26, 0.45f, 0.68f},
    {24, 0.38f, 0.55f},
    {20, 0.34f, 0.40f},
    {30, 0.22f, 0.82f},
    {95, 0.35f, 0.55f},
    {205, 0.35f, 0.62f},
    // hair
    {250, 0.25f, 0.20f},
    {25, 0.45f, 0.34f},
    {12, 0.55f, 0.38f},
    {45, 0.80f, 0.62f},
    {6, 0.70f, 0.46f},
    {215, 0.12f, 0.70f},
    {215, 0.65f, 0.50f},
    {130, 0.45f, 0.42f},
    {335, 0.65f, 0.70f},
    {275, 0.45f, 0.46f},
    {220, 0.10f, 0.88f},
    {24, 0.85f, 0.54f},
    {175, 0.55f, 0.44f},
    // cloth
    {356, 0.62f, 0.48f},
    {345, 0.60f, 0.34f},
    {218, 0.62f, 0.50f},
    {228, 0.45f, 0.30f},
    {120, 0.40f, 0.42f},
    {145, 0.40f, 0.28f},
    {275, 0.45f, 0.42f},
    {290, 0.50f, 0.55f},
    {178, 0.50f, 0.38f},
    {26, 0.75f, 0.52f},
    {26, 0.35f, 0.36f},
    {40, 0.25f, 0.86f},
    {250, 0.18f, 0.17f},
    {230, 0.08f, 0.50f},
    {48, 0.80f, 0.58f},
    {335, 0.60f, 0.66f},
    {200, 0.65f, 0.64f},
    {70, 0.35f, 0.38f},
    {350, 0.45f, 0.28f},
    {42, 0.45f, 0.78f},
    // materials
    {24, 0.42f, 0.38f},
    {215, 0.12f, 0.62f},
    {235, 0.15f, 0.34f},
    {44, 0.85f, 0.56f},
    {28, 0.55f, 0.45f},
    {28, 0.45f, 0.40f},
    {20, 0.35f, 0.26f},
    {45, 0.35f, 0.80f},
    {230, 0.08f, 0.48f},
    {100, 0.40f, 0.40f},
    {18, 0.92f, 0.55f},
    {195, 0.70f, 0.72f},
    {265, 0.35f, 0.22f},
    {350, 0.78f, 0.50f},
    {210, 0.82f, 0.55f},
    {140, 0.70f, 0.45f},
    {280, 0.65f, 0.52f},
    {220, 0.30f, 0.92f},
    {105, 0.60f, 0.56f},
    {12, 0.90f, 0.48f},
    {40, 0.45f, 0.64f},
    {0, 0.60f, 0.52f},
    {240, 0.40f, 0.20f},
};
// Catches a missing or extra entry, but not two that are swapped.
static_assert(sizeof(kDefs) / sizeof(kDefs[0]) == static_cast<size_t>(Hue::Count));

} // namespace

Ramp Palette::make(float hue, float sat, float light) {
    // Offsets per shade: darkest, shadow, base, light, highlight.
    static constexpr float dl[5] = {-0.34f, -0.17f, 0.0f, 0.13f, 0.25f};
    // Factors on the saturation, not offsets; hsl() clamps a product above 1.
    static constexpr float ds[5] = {1.05f, 1.05f, 1.0f, 0.92f, 0.80f};
    // Fractions of the way to the target hue: 255 for the two dark shades, 55 for the two light
    // ones.
    static constexpr float dh[5] = {0.22f, 0.11f, 0.0f, 0.07f, 0.14f};
    Ramp r;
    for (int i = 0; i < 5; ++i) {
        const float h = i < 2 ? towards(hue, 255.0f, dh[i]) : (i > 2 ? towards(hue, 55.0f, dh[i]) : hue);
        float l = light + dl[i];
        // Caps the darkest shade so that pale colours still get a dark outline. Lightness 0.78
        // would give 0.44 and is held at 0.355; the cap takes effect above about 0.67.
        if (i == 0) l = std::min(l, 0.16f + light * 0.25f);
        r.c[i] = hsl(h, sat * ds[i], std::clamp(l, 0.05f, 0.97f));
    }
    return r;
}

const Ramp& Palette::ramp(Hue h) {
    // A function-local static is initialised once, even with several threads, and the returned
    // reference stays valid while the program runs.
    static const auto table = [] {
        std::array<Ramp, static_cast<size_t>(Hue::Count)> t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = make(kDefs[i].h, kDefs[i].s, kDefs[i].l);
        return t;
    }();
    return table[static_cast<size_t>(h)];
}

} // namespace content

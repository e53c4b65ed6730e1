/*
 * Paints the battle and gacha effects pixel by pixel and returns them as named pictures.
 * generateAll calls one painter per name; the animated painters go through strip, which gives
 * their lambda a blank frame, the frame index f and the progress t, then sets the frames side by
 * side. The lambdas combine shared shapes such as burst, ring, ray and sparkle, or draw on a
 * PaintBuffer and blit the result. No state passes from frame to frame: a lambda that needs random
 * numbers builds its Rng again from a fixed seed, so a particle draws the same numbers in each
 * frame and t moves it.
 */
#include "content/EffectGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/ContentManifest.h"
#include "content/PaintBuffer.h"
#include "content/PixelFont.h"
#include "content/Rng.h"
#include "content/Trig.h"

namespace content {

namespace {

using S = Shading;

// Threshold from 0 to 15 for ordered dithering, each value once in a 4x4 tile. Testing bayer(x, y)
// < n lights n of every 16 pixels in an even spread, so n = 4 gives a quarter cover. The & 3 also
// wraps negative coordinates into the table, which matters because shapes may begin left of or
// above the picture.
int bayer(int x, int y) {
    static constexpr int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

float dist(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// A burst in banded colours: core, middle, rim; dithered where the bands meet.
void burst(Image& im, float cx, float cy, float r, Rgba core, Rgba midc, Rgba rim) {
    // Shrinking effects end near radius 0, as hitStar does on its last frame. Leaving here also
    // keeps the division by r below away from zero.
    if (r <= 0.5f) return;
    // The casts cut towards zero, so one extra pixel on each side keeps the box from clipping the
    // disc.
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            // Measured from the pixel's centre, hence the 0.5, and divided by r, so 1 is the outer
            // edge at any size.
            const float d = dist(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d > 1.0f) continue;
            // j is at most 15/16 * 0.12 = 0.1125, which blurs each colour border over that much of
            // the radius. At d = 0.40 a pixel with threshold 6 gets 0.445 and is core, while
            // threshold 7 gives 0.4525 and is middle.
            const float j = static_cast<float>(bayer(x, y)) / 16.0f * 0.12f;
            im.blend(x, y, d + j < 0.45f ? core : d + j < 0.78f ? midc : rim);
        }
}

// thick is the full width of the band, half inside and half outside r. The search box therefore
// has to reach past r, by more than is strictly needed.
void ring(Image& im, float cx, float cy, float r, float thick, Rgba c) {
    for (int y = static_cast<int>(cy - r - thick) - 1; y <= static_cast<int>(cy + r + thick) + 1; ++y)
        for (int x = static_cast<int>(cx - r - thick) - 1; x <= static_cast<int>(cx + r + thick) + 1; ++x) {
            const float d = dist(x + 0.5f - cx, y + 0.5f - cy);
            if (std::abs(d - r) <= thick * 0.5f) im.blend(x, y, c);
        }
}

// An ellipse ring lying on the ground (for magic circles).
void groundRing(Image& im, float cx, float cy, float r, float squash, float thick, Rgba c) {
    // Dividing the y distance by squash turns the ellipse back into a circle before the test, so
    // squash must not be 0. The band is flattened too: thick 3 with squash 0.42 is 3 pixels wide
    // at the sides but about 1.3 high at the front and back.
    for (int y = static_cast<int>(cy - r * squash - thick) - 1;
         y <= static_cast<int>(cy + r * squash + thick) + 1; ++y)
        for (int x = static_cast<int>(cx - r - thick) - 1; x <= static_cast<int>(cx + r + thick) + 1; ++x) {
            const float d = dist(x + 0.5f - cx, (y + 0.5f - cy) / squash);
            if (std::abs(d - r) <= thick * 0.5f) im.blend(x, y, c);
        }
}

// Draws a stroke whose full width runs from w0 at the first end to w1 at the second. Each pixel is
// compared with its nearest point on the segment, and the box is padded by the larger width so
// neither end is cut off.
void thickLine(Image& im, float x0, float y0, float x1, float y1, float w0, float w1, Rgba c) {
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    const float w = std::max(w0, w1);
    for (int y = static_cast<int>(std::min(y0, y1) - w) - 1; y <= static_cast<int>(std::max(y0, y1) + w) + 1;
         ++y)
        for (int x = static_cast<int>(std::min(x0, x1) - w) - 1;
             x <= static_cast<int>(std::max(x0, x1) + w) + 1; ++x) {
            // t is how far along the segment the pixel's nearest point lies. A segment of no
            // length gets t = 0 instead of a division by zero and becomes a dot w0 across. The
            // clamp below holds t to the two ends, which rounds them off.
            float t = len2 > 0 ? ((x + 0.5f - x0) * dx + (y + 0.5f - y0) * dy) / len2 : 0;
            t = std::clamp(t, 0.0f, 1.0f);
            const float d = dist(x + 0.5f - (x0 + dx * t), y + 0.5f - (y0 + dy * t));
            if (d <= (w0 + (w1 - w0) * t) * 0.5f) im.blend(x, y, c);
        }
}

// Angles are in turns, so 0.25 is a quarter circle, and with y growing downwards 0.75 points
// straight up. r0 and r1 are both distances from the centre, not a start and a length; the stroke
// is w wide at r0 and tapers to 0.6 at r1.
void ray(Image& im, float cx, float cy, float turns, float r0, float r1, float w, Rgba c) {
    const float s = trig::sinTurns(turns), co = trig::cosTurns(turns);
    thickLine(im, cx + co * r0, cy + s * r0, cx + co * r1, cy + s * r1, w, 0.6f, c);
}

// A four-pointed twinkle.
void sparkle(Image& im, int x, int y, int len, Rgba c) {
    im.blend(x, y, c);
    for (int k = 1; k <= len; ++k) {
        // The arms dim in equal steps but stay visible at the tip: with len 2 and full alpha 255
        // the steps are 170 and 85. Dividing by len + 1 is what keeps the last one above zero. A
        // len of 0 leaves just the centre pixel.
        const Rgba ck = withAlpha(c, static_cast<uint8_t>(c.a * (len + 1 - k) / (len + 1)));
        im.blend(x + k, y, ck);
        im.blend(x - k, y, ck);
        im.blend(x, y + k, ck);
        im.blend(x, y - k, ck);
    }
    // Long arms look thin next to a single centre pixel, so from length 3 the four diagonal
    // neighbours are lit at half alpha to give the twinkle a body.
    if (len >= 3) {
        const Rgba cd = withAlpha(c, static_cast<uint8_t>(c.a / 2));
        im.blend(x + 1, y + 1, cd);
        im.blend(x - 1, y + 1, cd);
        im.blend(x + 1, y - 1, cd);
        im.blend(x - 1, y - 1, cd);
    }
}

// Builds a ten-point outline that alternates between the tips at r and the notches at 0.45 r, then
// fills it by testing each pixel centre. resultStar lays two of these over each other.
void star5(Image& im, float cx, float cy, float r, float spin, Rgba fill, Rgba edge) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float rr = i % 2 ? r * 0.45f : r;
        // Subtracting a quarter turn puts point 0 straight above the centre when spin is 0.
        const float a = spin + static_cast<float>(i) / 10.0f - 0.25f;
        pts.push_back({cx + trig::cosTurns(a) * rr, cy + trig::sinTurns(a) * rr});
    }
    // Even-odd test: it counts the edges crossed to the right of the point, and an odd count means
    // inside. The first half of the condition skips level edges, so the division by the difference
    // in y cannot be by zero.
    auto inside = [&](float x, float y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < pts[j].x + (y - pts[j].y) * (pts[i].x - pts[j].x) / (pts[i].y - pts[j].y))
                in = !in;
        return in;
    };
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            if (!inside(x + 0.5f, y + 0.5f)) continue;
            // An inside pixel belongs to the outline when the centre of one of its four direct
            // neighbours is outside, which gives an edge one pixel wide.
            const bool rim = !inside(x - 0.5f, y + 0.5f) || !inside(x + 1.5f, y + 0.5f) ||
                             !inside(x + 0.5f, y - 0.5f) || !inside(x + 0.5f, y + 1.5f);
            im.blend(x, y, rim ? edge : fill);
        }
}

// Scales the alpha the colour already has, so translucent colours keep their proportion. Callers
// rely on the clamp: fade(mid, 1.2f - t) stays at full strength until t = 0.2 and then falls. It
// also keeps negative values out of the cast to uint8_t.
Rgba fade(Rgba c, float a) {
    return withAlpha(c, static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * c.a));
}

// Builds a strip by calling draw(frame image, frame index, t in 0..1) for each frame.
Image strip(int frames, int fw, int fh, const std::function<void(Image&, int, float)>& draw) {
    Image out(frames * fw, fh);
    for (int f = 0; f < frames; ++f) {
        // A separate picture for each frame keeps shapes that run past an edge from spilling into
        // the neighbouring frame of the strip.
        Image fr(fw, fh);
        // t reaches exactly 1 on the last frame; with 6 frames, frame 2 gets 2/5 = 0.4. A single
        // frame gets 0, which avoids dividing by zero.
        draw(fr, f, frames > 1 ? static_cast<float>(f) / static_cast<float>(frames - 1) : 0.0f);
        out.blit(fr, f * fw, 0);
    }
    return out;
}

// --- hits ------------------------------------------------------------------------------------------

Image hitStar(int size, Rgba core, Rgba mid, Rgba rim, int rays, uint64_t seed) {
    return strip(6, size, size, [=](Image& im, int f, float t) {
        const float c = size / 2.0f, R = size * 0.46f;
        // Made anew in each frame so the rays keep their angles. Drawing extra numbers ahead of
        // the rays in some frames but not in others would make them jump.
        Rng rng(seed);
        // As a share of R the flash goes 0.35, 0.55, 0.3, 0.2, 0.1, 0: it swells for two frames,
        // then shrinks until burst draws nothing.
        const float flash = f == 0 ? 0.35f : f == 1 ? 0.55f : 0.5f * (1.0f - t);
        burst(im, c, c, R * flash, core, mid, rim);
        if (f >= 1)
            for (int i = 0; i < rays; ++i) {
                const float a = static_cast<float>(i) / rays + rng.range(-0.03f, 0.03f);
                // Despite its name this is the outer radius handed to ray. Odd rays reach 0.7 of
                // the even ones and are thinner too, so long and short points alternate around the
                // star.
                const float len = R * (i % 2 ? 0.7f : 1.0f) * std::min(1.0f, 0.5f + t);
                ray(im, c, c, a, R * 0.3f + t * R * 0.5f, len, (i % 2 ? 2.0f : 3.0f) * (1.2f - t),
                    fade(mid, 1.2f - t));
            }
        if (f >= 2) ring(im, c, c, R * (0.45f + t * 0.55f), 2.0f * (1.0f - t) + 0.6f, fade(rim, 1.1f - t));
        // Each spark's random offset is multiplied by t, so the sparks fly outwards from the
        // centre as the frames advance.
        if (f >= 3)
            for (int i = 0; i < 5; ++i)
                sparkle(im, static_cast<int>(c + rng.range(-R, R) * t),
                        static_cast<int>(c + rng.range(-R, R) * t), 1, fade(core, 1.2f - t));
    });
}

Image slashes(int size, int count, Rgba core, Rgba edge, bool claw) {
    return strip(6, size, size, [=](Image& im, int f, float t) {
        // The stroke reaches 1/3, 2/3 and then its full length in frames 0 to 2. From frame 3 it
        // stays in place and its strength drops to about 0.71, 0.43 and 0.14.
        const float grow = std::min(1.0f, (f + 1) / 3.0f), a = f < 3 ? 1.0f : 1.0f - (f - 2) / 3.5f;
        for (int i = 0; i < count; ++i) {
            // Spreads the strokes evenly about the middle: two slashes sit at -6 and +6, three
            // claw marks at -9, 0 and +9.
            const float off = (i - (count - 1) / 2.0f) * (claw ? 9.0f : 12.0f);
            const float x0 = size * 0.18f + off, y0 = size * 0.12f, x1 = size * 0.82f + off,
                        y1 = size * 0.88f;
            const float xm = x0 + (x1 - x0) * grow, ym = y0 + (y1 - y0) * grow;
            // The wide edge colour goes down first and the narrower core over it, so the edge
            // shows as a border. Both widen towards the moving tip.
            thickLine(im, x0, y0, xm, ym, 1.0f, claw ? 4.0f : 6.0f, fade(edge, a));
            thickLine(im, x0 + 1, y0 + 1, xm, ym, 0.6f, claw ? 2.0f : 3.0f, fade(core, a));
        }
        if (f >= 2) ring(im, size / 2.0f, size / 2.0f, size * (0.2f + t * 0.25f), 1.2f, fade(edge, 1.0f - t));
    });
}

// --- bigger effects ------------------------------------------------------------------------------

Image skillBlast() {
    return strip(8, 96, 96, [](Image& im, int f, float t) {
        const float c = 48;
        Rng rng(Rng::seedFor("skill", 0));
        const Rgba white = hex(0xffffff), gold = hex(0xffe066), orange = hex(0xff9a2e), red = hex(0xd9432e);
        // The radius is 44 times 0.4, 0.7, 1.0, 0.78, 0.56 and 0.34, so the blast peaks in frame
        // 2. The formula would go below zero by frame 7, and the last two frames are left to the
        // rays and rings.
        if (f < 6)
            burst(im, c, c, 44 * (f < 2 ? 0.4f + f * 0.3f : 1.0f - (f - 2) * 0.22f), white, gold,
                  fade(orange, 0.9f));
        // The ring of rays turns by 0.02 of a circle per frame while its inner end moves from 10
        // out to 30. The outer end stays at 46, so the rays seem to be eaten away from the middle.
        for (int i = 0; i < 12; ++i)
            ray(im, c, c, i / 12.0f + 0.02f * f, 10 + t * 20, 46, 5 * (1.0f - t) + 1,
                fade(i % 2 ? gold : white, 1.1f - t));
        // The red ring starts at 18 and the gold one at 10, but gold grows faster and both arrive
        // at 46 when t is 1. By then gold has faded out completely.
        ring(im, c, c, 18 + t * 28, 4 * (1.0f - t) + 1, fade(red, 1.0f - t * 0.8f));
        ring(im, c, c, 10 + t * 36, 2, fade(gold, 1.0f - t));
        for (int i = 0; i < 14; ++i) {
            // Direction and speed come from the reseeded generator and are the same in each frame,
            // so each spark travels in a straight line from 10 to between 30 and 50 pixels out.
            const float a = rng.unit(), d = 10 + rng.range(20.0f, 40.0f) * t;
            sparkle(im, static_cast<int>(c + trig::cosTurns(a) * d),
                    static_cast<int>(c + trig::sinTurns(a) * d), 1 + (i % 3),
                    fade(i % 2 ? gold : white, 1.0f - t * 0.7f));
        }
    });
}

// Shared by heal, buff and debuff. up sets the direction of travel; arrows or crosses decides what
// the even-numbered particles look like, with arrows winning if both are set. Odd ones are
// twinkles in either case.
Image rising(Rgba core, Rgba mid, Rgba dark, bool up, bool arrows, bool crosses, uint64_t seed) {
    return strip(8, 64, 64, [=](Image& im, int f, float t) {
        Rng rng(seed);
        // A soft column of light.
        const float a = f < 2 ? (f + 1) / 2.0f : 1.0f - (f - 1) / 7.0f;
        for (int y = 6; y < 62; ++y)
            for (int x = 18; x < 46; ++x) {
                const float dx = std::abs(x + 0.5f - 32) / 14.0f;
                // The light is dithered, not smooth, and thins out towards the sides. In frame 1
                // the middle columns get level 8, half of the pixels; in the last frame a is 1/7
                // and the level is 1, one pixel in 16.
                if (dx < 1 && bayer(x, y) < static_cast<int>((1.0f - dx) * 9 * a))
                    im.blend(x, y, fade(mid, 0.35f));
            }
        groundRing(im, 32, 56, 16 + 6 * t, 0.35f, 2, fade(mid, a));
        for (int i = 0; i < 10; ++i) {
            const float x = 14 + rng.range(0.0f, 36.0f), phase = rng.unit();
            // Taking the fraction of phase + t wraps a particle back to its start, so each makes
            // one whole trip during the strip and they are spread over the height at any moment.
            // At t = 1 it is back where it was at t = 0.
            float y = up ? 58 - ((phase + t) - std::floor(phase + t)) * 52
                         : 8 + ((phase + t) - std::floor(phase + t)) * 50;
            const Rgba c = fade(i % 3 ? core : mid, a * 1.3f);
            if (arrows && i % 2 == 0) {
                // y is the tip of the arrow. Moving up, dir is -1 and the legs end at y + 4, below
                // the tip, so it points upwards; moving down mirrors this. The dark stroke lies 3
                // pixels behind the tip.
                const float dir = up ? -1.0f : 1.0f;
                thickLine(im, x - 4, y - dir * 4 + 0, x, y + 0, 2, 2, c);
                thickLine(im, x, y, x + 4, y - dir * 4, 2, 2, c);
                thickLine(im, x - 4, y - dir * 4 + 3 * -dir, x, y + 3 * -dir, 1.5f, 1.5f, fade(dark, a));
            } else if (crosses && i % 2 == 0) {
                im.fillRect(static_cast<int>(x) - 1, static_cast<int>(y) - 3, 3, 7, c);
                im.fillRect(static_cast<int>(x) - 3, static_cast<int>(y) - 1, 7, 3, c);
            } else {
                sparkle(im, static_cast<int>(x), static_cast<int>(y), 1 + i % 2, c);
            }
        }
    });
}

Image smoke(int size, int frames, bool boss) {
    return strip(frames, size, size, [=](Image& im, int f, float t) {
        // boss becomes 0 or 1 here, so the two sizes are seeded separately.
        Rng rng(Rng::seedFor("smoke", boss));
        const float c = size / 2.0f, R = size * 0.45f;
        // The flash grows from 0.3 R to 0.96 R over four frames and is painted before the puffs,
        // which then cover it.
        if (boss && f < 4)
            burst(im, c, c, R * (0.3f + f * 0.22f), hex(0xffffff), hex(0xffe6a0), hex(0xff9a4a));
        if (boss) ring(im, c, c, R * (0.3f + t * 0.7f), 3 * (1.0f - t) + 1, fade(hex(0xffd060), 1.0f - t));
        const int puffs = boss ? 14 : 8;
        for (int i = 0; i < puffs; ++i) {
            const float a = static_cast<float>(i) / puffs + rng.range(-0.04f, 0.04f);
            // The square root makes the puffs shoot out at first and slow down later: at t = 0.25
            // they have already covered half of their path.
            const float d = R * (0.15f + 0.65f * std::sqrt(t)) * rng.range(0.7f, 1.0f);
            // Puffs shrink from about 0.32 R to 0.06 R while they drift outwards and a little
            // upwards, so the cloud breaks up instead of only fading.
            const float pr = R * (0.32f - 0.26f * t) * rng.range(0.8f, 1.2f) * (boss ? 0.8f : 1.0f);
            const float px = c + trig::cosTurns(a) * d, py = c + trig::sinTurns(a) * d - t * R * 0.2f;
            burst(im, px, py, pr, fade(hex(0xffffff), 1.1f - t), fade(hex(0xe4e0f0), 1.1f - t),
                  fade(hex(0xb0a8c8), 1.0f - t));
        }
        // These positions do not depend on t, so the twinkles stay where they are and fade.
        for (int i = 0; i < (boss ? 12 : 5); ++i)
            sparkle(im, static_cast<int>(c + rng.range(-R, R)), static_cast<int>(c + rng.range(-R, R)),
                    1 + i % 2, fade(hex(0xfff2a0), 1.0f - t));
    });
}

Image levelUp() {
    return strip(8, 64, 64, [](Image& im, int f, float t) {
        const float a = f < 6 ? 1.0f : 1.0f - (f - 5) / 3.0f;
        for (int y = 0; y < 64; ++y)
            for (int x = 20; x < 44; ++x) {
                const float dx = std::abs(x + 0.5f - 32) / 12.0f;
                // The extra factor in y makes the beam denser towards the ground: in the middle
                // column the level is 3 of 16 at the top and 14 at the bottom.
                if (dx < 1 && bayer(x, y) < static_cast<int>((1.0f - dx) * 12 * a * (y / 64.0f + 0.3f)))
                    im.blend(x, y, hex(0xfff0a0, 120));
            }
        groundRing(im, 32, 58, 10 + 14 * std::min(1.0f, t * 2), 0.35f, 2, fade(hex(0xffd040), a));
        // The top of the text moves through y = 40, 34, 28 and 22 in the first four frames and
        // then rests, since the min caps the climb at 18 pixels.
        const int ty = 40 - static_cast<int>(std::min(1.0f, t * 2.5f) * 18);
        // "LV UP" in gold with a dark outline.
        Image txt(64, 16);
        const std::string s = "LV UP";
        const int w = PixelFont::width(s, 2);
        PixelFont::draw(txt, (64 - w) / 2, 2, s, hex(0xffe066), 2);
        // The outline takes transparent pixels that touch a letter pixel above, below or beside
        // them. It is built in a second picture because writing it into txt during the scan would
        // make fresh outline pixels count as letters and grow further. The scan also asks for x =
        // -1 and x = 64, so get has to cope with coordinates off the picture.
        Image outl(64, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x)
                if (txt.get(x, y).a == 0 && (txt.get(x + 1, y).a || txt.get(x - 1, y).a ||
                                             txt.get(x, y + 1).a || txt.get(x, y - 1).a))
                    outl.set(x, y, hex(0x5a2a10));
        // Recolours the lower half of the letters, giving a two-tone gold; the outline sits in the
        // other picture and is not touched.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x)
                if (txt.get(x, y).a && y >= 8) txt.set(x, y, hex(0xffa020));
        outl.blit(txt, 0, 0);
        // Letters and outline are joined first and laid on the frame pixel by pixel, so that one
        // fade value covers both.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x)
                if (outl.get(x, y).a) im.blend(x, ty + y, fade(outl.get(x, y), a));
        Rng rng(Rng::seedFor("lvup", 0));
        for (int i = 0; i < 8; ++i)
            sparkle(im, rng.range(8, 56), static_cast<int>(60 - rng.range(0.0f, 56.0f) * t), 1 + i % 2,
                    fade(hex(0xffffff), a));
    });
}

// --- small pickups ---------------------------------------------------------------------------------

Image expBall() {
    return strip(4, 16, 16, [](Image& im, int f, float) {
        // The radius runs 5, 5.6, 6, 5.6, so going from the last frame back to the first continues
        // the pulse. The translucent halo, 2 pixels larger, must be painted before the solid ball.
        const float pulse = 5.0f + (f == 1 || f == 3 ? 0.6f : f == 2 ? 1.0f : 0.0f);
        burst(im, 8, 8, pulse + 2, hex(0xd8ffb0, 120), hex(0x8fef6a, 90), hex(0x4fc05a, 60));
        burst(im, 8, 8, pulse, hex(0xffffff), hex(0xc8ff7a), hex(0x52c85a));
        im.set(6, 5, hex(0xffffff));
        im.set(5, 6, hex(0xffffff));
    });
}

Image expTrail() {
    return strip(4, 16, 16, [](Image& im, int f, float) {
        for (int i = 0; i < 6; ++i) {
            // The tail stretches to the right, and the odd and even blobs swap their half-pixel
            // offset each frame, which makes it ripple. The last blob has radius 1, still above
            // the size burst refuses to draw.
            const float x = 8 + i * 1.6f, y = 8 + ((i + f) % 2 ? 0.5f : -0.5f);
            burst(im, x, y, 4.0f - i * 0.6f, fade(hex(0xe8ffc0), 0.8f - i * 0.12f),
                  fade(hex(0x9cf07a), 0.7f - i * 0.1f), fade(hex(0x4fc05a), 0.6f - i * 0.09f));
        }
    });
}

Image kira() {
    return strip(6, 24, 24, [](Image& im, int f, float t) {
        // The arms grow and shrink as 3, 5, 7, 7, 5, 3, while the strength holds through frame 3
        // and then falls to 2/3 and 1/3.
        const int len = f < 3 ? 3 + f * 2 : 9 - (f - 2) * 2;
        const float a = f < 4 ? 1.0f : 1.0f - (f - 3) / 3.0f;
        sparkle(im, 12, 12, len, fade(hex(0xffffff), a));
        sparkle(im, 12, 12, len / 2, fade(hex(0xfff080), a));
        if (f >= 2) {
            sparkle(im, 5, 6, 1, fade(hex(0xfff6c0), 1.0f - t));
            sparkle(im, 19, 17, 2, fade(hex(0xfff6c0), 1.0f - t));
        }
    });
}

Image diamondSpin(int size) {
    return strip(6, size, size, [size](Image& im, int f, float) {
        const float c = size / 2.0f;
        // Six frames cover half a turn: the cosine goes 1, 0.87, 0.5, 0, -0.5, -0.87 and abs folds
        // it, so the strip loops. The lower limit of 1 keeps a sliver visible when the stone is
        // edge-on in frame 3.
        const float w = std::max(1.0f, std::abs(trig::cosTurns(f / 12.0f)) * size * 0.42f);
        const float top = size * 0.12f, mid = size * 0.38f, bot = size * 0.9f;
        const Rgba light = hex(0xc8f6ff), base = hex(0x5ac8f0), dark = hex(0x2a6ab8), ink = hex(0x18285a);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float px = x + 0.5f - c, py = y + 0.5f;
                float half;
                if (py < top || py > bot) continue;
                // half is the half width of the outline at this height: from 0.55 w at the flat
                // top to w at the girdle, then narrowing to a point at the bottom.
                if (py < mid)
                    half = w * (0.55f + 0.45f * (py - top) / (mid - top));
                else
                    half = w * (1.0f - (py - mid) / (bot - mid));
                if (std::abs(px) > half) continue;
                const bool edge = std::abs(px) > half - 1.0f || py < top + 1.0f;
                Rgba col = py < mid ? (px < 0 ? light : base) : (px < -w * 0.2f ? base : dark);
                // A bright line down the middle in frames 1 and 4 suggests a facet catching the
                // light; the outline colour still wins over it.
                if (f % 3 == 1 && px > -1 && px < 1) col = light;
                im.set(x, y, edge ? ink : col);
            }
        im.set(static_cast<int>(c - w * 0.4f), static_cast<int>(mid) - 1, hex(0xffffff));
    });
}

// --- roulette box, fairy, gift -------------------------------------------------------------------

Image rouletteBox() {
    return strip(6, 48, 48, [](Image& im, int f, float) {
        PaintBuffer pb(48, 48);
        const int wood = pb.material(Hue::Purple), band = pb.material(Hue::Gold),
                  gem = pb.material(Hue::GemRed);
        // Frame 0 is at rest, frames 1 and 2 jerk the box left and right, and from frame 3 the lid
        // lifts by 4, 8 and 12 pixels.
        const float shake = f == 1 ? -1.5f : f == 2 ? 1.5f : 0;
        const float lid = f <= 2 ? 0 : (f - 2) * 4.0f;
        pb.setTransform(shake, 0);
        pb.part();
        pb.rect(8, 24, 32, 18, wood, S::Bevel);
        pb.part(false);
        pb.rect(8, 30, 32, 3, band, S::Flat, 1);
        pb.rect(21, 24, 6, 18, band, S::Flat, 1);
        pb.part();
        pb.circle(24, 31, 2.5f, gem, S::Round, 1);
        pb.part();
        // The body is already drawn, so the new offset affects just the lid and what follows.
        // Moving this line up would lift the body as well.
        pb.setTransform(shake, -lid);
        pb.polygon({{6, 24}, {8, 16}, {40, 16}, {42, 24}}, wood, S::Bevel, 1);
        pb.part(false);
        pb.rect(21, 16, 6, 8, band, S::Flat, 1);
        pb.part();
        pb.polygon({{20, 18}, {24, 12}, {28, 18}}, band, S::Bevel);
        im.blit(pb.render(1, true), 0, 0);
        if (f >= 3) {
            const float a = (f - 2) / 3.0f;
            // The five rays are spaced about 0.75 of a turn, straight up, so they fan out of the
            // open box. They go on after the blit and lie over the box.
            for (int i = 0; i < 5; ++i)
                ray(im, 24, 24, 0.62f + i * 0.065f, 2, 18 + 6 * a, 3, fade(hex(0xfff2a0), a));
            burst(im, 24, 23, 5 + 3 * a, fade(hex(0xffffff), a), fade(hex(0xffe080), a),
                  fade(hex(0xffb040), a));
        }
    });
}

// Draws one frame of the fairy, with f from 0 to 3. Parts are laid from back to front: wings,
// dress, legs, hair, face, fringe, features, arms; changing the order changes what covers what.
// With down set she has crossed eyes, sinks 2 pixels per frame and leaves no glitter.
void fairyFigure(Image& im, int f, bool down) {
    PaintBuffer pb(48, 48);
    const int skin = pb.material(Hue::SkinFair), hair = pb.material(Hue::HairBlonde),
              dress = pb.material(Hue::Pink);
    const int wing = pb.material(Palette::make(190, 0.6f, 0.85f), false),
              ink = pb.material(Palette::make(255, 0.3f, 0.12f), false);
    // The flying wings beat 1, 0.5, 0, 0.5, which loops; the body dips by one pixel at the bottom
    // of the beat in frame 2.
    const float flap = down ? 0.2f : (f == 0 ? 1.0f : f == 1 ? 0.5f : f == 2 ? 0.0f : 0.5f);
    pb.setTransform(0, down ? static_cast<float>(f) * 2 : (f == 2 ? 1.0f : 0.0f));
    pb.part(false, false);
    pb.ellipse(14, 18 - flap * 4, 10, 6 + flap * 3, wing, S::Flat, 2);
    pb.ellipse(34, 18 - flap * 4, 10, 6 + flap * 3, wing, S::Flat, 3);
    pb.ellipse(16, 28, 6, 3.5f, wing, S::Flat, 2);
    pb.ellipse(32, 28, 6, 3.5f, wing, S::Flat, 3);
    pb.part();
    pb.polygon({{20, 24}, {28, 24}, {32, 36}, {16, 36}}, dress, S::Bevel);
    pb.part();
    pb.capsule({21, 36}, 1.2f, {20, 42}, 1, skin);
    pb.capsule({27, 36}, 1.2f, {28, 41}, 1, skin);
    pb.part();
    pb.ellipse(24, 16, 7, 6.5f, hair);
    pb.part();
    pb.ellipse(25, 18, 5, 4.5f, skin, S::Flat);
    pb.part();
    pb.ellipse(24, 12.5f, 6.5f, 3.5f, hair);
    pb.capsule({30, 12}, 2, {33, 22}, 1.5f, hair);
    pb.part(false, false);
    if (down) {
        pb.line({22, 17}, {24, 19}, ink, 1);
        pb.line({24, 17}, {22, 19}, ink, 1);
        pb.line({27, 17}, {29, 19}, ink, 1);
        pb.line({29, 17}, {27, 19}, ink, 1);
        pb.circle(25.5f, 21.5f, 1, pb.material(Hue::Crimson, false), S::Flat, 2);
    } else {
        pb.rect(23, 17, 1, 2, ink, S::Flat, 1);
        pb.rect(27, 17, 1, 2, ink, S::Flat, 1);
    }
    pb.part();
    pb.capsule({20, 26}, 1.2f, {24, 30}, 1, skin);
    pb.capsule({28, 26}, 1.2f, {25, 30}, 1, skin);
    im.blit(pb.render(1, false), 0, 0);
    if (!down) {
        sparkle(im, 8 + f * 2, 36 - f, 1, hex(0xfff4a0));
        sparkle(im, 40 - f, 34 + f % 2, 1, hex(0xffffff));
    }
}

Image giftBox() {
    PaintBuffer pb(20, 20);
    const int box = pb.material(Hue::Red), rib = pb.material(Hue::Gold);
    pb.part();
    pb.rect(3, 8, 14, 10, box, S::Bevel);
    pb.part();
    pb.rect(2, 5, 16, 4, box, S::Bevel, 1);
    pb.part(false);
    pb.rect(8.5f, 5, 3, 13, rib, S::Flat, 1);
    pb.part();
    pb.ellipse(7, 3.5f, 3, 2, rib);
    pb.ellipse(13, 3.5f, 3, 2, rib);
    return pb.render(1, true);
}

// --- gacha ------------------------------------------------------------------------------------------

Image capsule(int rare) {
    // Indexed directly by rare, so rare must be 0 to 4. Raising the number of rarities needs
    // another colour here first.
    static const Hue tops[5] = {Hue::Grey, Hue::Green, Hue::Blue, Hue::Purple, Hue::Gold};
    PaintBuffer pb(40, 48);
    const int shell = pb.material(tops[rare]), white = pb.material(Hue::White),
              band = pb.material(rare == 4 ? Hue::Crimson : Hue::DarkSteel);
    pb.part();
    pb.ellipse(20, 25, 17, 20, shell, S::Round);
    // Removes the lower half of the coloured ellipse at y = 25, leaving a dome; the white ellipse
    // of the same size forms the rest. The band from y = 23 to 27 then hides the seam.
    pb.cutPolygon({{0, 25}, {40, 25}, {40, 48}, {0, 48}});
    pb.part();
    pb.clip(-2);
    pb.ellipse(20, 25, 17, 20, white, S::Round);
    pb.clip(0);
    pb.part();
    pb.rect(3, 23, 34, 4, band, S::Bevel);
    pb.part(false);
    for (float x : {8.0f, 20.0f, 32.0f})
        pb.rect(x - 1, 24, 2, 2, shell, S::Flat, 3);
    Image img = pb.render(1, true);
    // Shine on the dome; the rarest ones sparkle.
    for (int y = 10; y < 18; ++y)
        img.set(10, y, withAlpha(hex(0xffffff), 200));
    for (int y = 8; y < 12; ++y)
        img.set(12, y, withAlpha(hex(0xffffff), 160));
    if (rare >= 3) {
        sparkle(img, 31, 10, 2, hex(0xffffff));
        sparkle(img, 8, 36, 1, hex(0xfff4b0));
    }
    return img;
}

Image promotion(int p) {
    return strip(8, 128, 128, [p](Image& im, int f, float) {
        // spin stops at 7/8 because the next step equals frame 0. Over a full cycle the runes move
        // half a turn, the rays a quarter and the hexagon a whole one, and each lands on a place
        // with the same look, so the strip loops. Other divisors for spin could break that.
        const float spin = f / 8.0f;
        const Rgba c1 = p == 0 ? hex(0x6ab8ff) : p == 1 ? hex(0xffd050) : hex(0xff7ad0);
        const Rgba c2 = p == 0 ? hex(0xc8ecff) : p == 1 ? hex(0xfff4b0) : hex(0x9ef0ff);
        const float cx = 64, cy = 84, sq = 0.42f;
        // Light rising from the circle.
        for (int y = 0; y < 92; ++y)
            for (int x = 24; x < 104; ++x) {
                const float dx = std::abs(x + 0.5f - cx) / 40.0f;
                // Higher p gives denser light: near the circle the middle columns reach levels 5,
                // 8 and 11 of 16 for p = 0, 1 and 2. It thins out to nothing at the top.
                const int lvl = static_cast<int>((1.0f - dx) * (y / 92.0f) * (p + 2) * 3);
                if (dx < 1 && bayer(x, y) < lvl) im.blend(x, y, withAlpha(c2, 70));
            }
        groundRing(im, cx, cy, 52, sq, 3, c1);
        groundRing(im, cx, cy, 44, sq, 1.5f, c2);
        groundRing(im, cx, cy, 28, sq, 2, c1);
        // Runes and spokes turning round the circle.
        for (int i = 0; i < 12; ++i) {
            const float a = spin / 2 + i / 12.0f;
            const float x = cx + trig::cosTurns(a) * 48, y = cy + trig::sinTurns(a) * 48 * sq;
            im.fillRect(static_cast<int>(x) - 1, static_cast<int>(y) - 1, 3, 3, i % 3 ? c2 : c1);
            const float x2 = cx + trig::cosTurns(-a * 2) * 36, y2 = cy + trig::sinTurns(-a * 2) * 36 * sq;
            im.blend(static_cast<int>(x2), static_cast<int>(y2), c2);
        }
        for (int i = 0; i < 6; ++i) {
            const float a = spin + i / 6.0f;
            // Joins neighbouring points a sixth of a turn apart, drawing a hexagon in the inner
            // ring. The y values carry sq as groundRing does, so that it lies on the same ground.
            thickLine(im, cx + trig::cosTurns(a) * 28, cy + trig::sinTurns(a) * 28 * sq,
                      cx + trig::cosTurns(a + 1.0f / 6) * 28, cy + trig::sinTurns(a + 1.0f / 6) * 28 * sq, 1,
                      1, c2);
        }
        if (p >= 1)
            for (int i = 0; i < 8; ++i)
                ray(im, cx, cy - 30, i / 8.0f + spin / 4, 14, 44 + (i % 2) * 10, 3, withAlpha(c2, 120));
        if (p == 2) {
            static const Rgba rainbow[6] = {hex(0xff6a6a), hex(0xffb84a), hex(0xfff06a),
                                            hex(0x7aff8a), hex(0x6ab8ff), hex(0xc87aff)};
            for (int i = 0; i < 6; ++i) {
                const float a = spin + i / 6.0f;
                const int x = static_cast<int>(cx + trig::cosTurns(a) * 52),
                          y = static_cast<int>(cy + trig::sinTurns(a) * 52 * sq);
                // Each coloured column dissolves as it rises: the level is 10 of 16 at the foot
                // and drops by one every 5 pixels, down to 1 at the top.
                for (int k = 0; k < 50; ++k)
                    if (bayer(x, y - k) < 10 - k / 5) im.blend(x, y - k, withAlpha(rainbow[i], 170));
                sparkle(im, x, y - 52 - (f + i) % 4 * 3, 2, hex(0xffffff));
            }
        }
        burst(im, cx, cy - 30, 10 + (f % 2), hex(0xffffff), c2, withAlpha(c1, 200));
    });
}

Image nextScene() {
    return strip(8, 128, 128, [](Image& im, int f, float) {
        // Each frame turns the rays by exactly one gap of 1/16, so wide white and narrow yellow
        // rays trade places. The ring repeats every four frames, going through two pulses in the
        // strip.
        const float spin = f / 16.0f;
        for (int i = 0; i < 16; ++i)
            ray(im, 64, 64, spin + i / 16.0f, 16, 64, i % 2 ? 5 : 9,
                i % 2 ? hex(0xfff6c8, 150) : hex(0xffffff, 190));
        burst(im, 64, 64, 22, hex(0xffffff), hex(0xfff4c0), hex(0xffd870));
        ring(im, 64, 64, 30 + (f % 4) * 6, 2, hex(0xffffff, static_cast<uint8_t>(200 - (f % 4) * 45)));
    });
}

Image resultStar() {
    return strip(4, 32, 32, [](Image& im, int f, float) {
        // The smaller, lighter star sits one pixel up and left of the big one, which reads as
        // light from that side.
        star5(im, 16, 17, 14, 0, hex(0xffd84a), hex(0x8a4a10));
        star5(im, 15, 16, 8, 0, hex(0xfff2a0), hex(0xffd84a));
        const int sx[4] = {9, 21, 24, 12}, sy[4] = {9, 8, 22, 24};
        sparkle(im, sx[f], sy[f], 2, hex(0xffffff));
    });
}

Image newBadge() {
    PaintBuffer pb(40, 20);
    const int red = pb.material(Hue::Red);
    pb.part();
    pb.polygon({{2, 3}, {38, 3}, {35, 10}, {38, 17}, {2, 17}, {5, 10}}, red, S::Bevel);
    Image img = pb.render(1, true);
    // Bold 5×7 letters, drawn by hand so the badge reads at a glance.
    static const char* glyphs[4][7] = {
        {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"},
        {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},
        {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"},
        {"##...", "##...", "##...", "##...", "##...", ".....", "##..."},
    };
    const int widths[4] = {5, 5, 5, 2};
    int x = 8;
    for (int g = 0; g < 4; ++g) {
        // Two passes per letter: the first stamps a dark 3x3 block around each set pixel, the
        // second puts the letter on top. In a single pass the blocks of later pixels would
        // overwrite letter pixels already drawn.
        for (int pass = 0; pass < 2; ++pass)
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < widths[g]; ++c) {
                    if (glyphs[g][r][c] != '#') continue;
                    if (pass == 0) {
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                img.set(x + c + dx, 6 + r + dy, hex(0x5a1020));
                    } else {
                        img.set(x + c, 6 + r, r >= 4 ? hex(0xffe680) : hex(0xffffff));
                    }
                }
        // The gap of 2 leaves room for the dark border: the next letter's border stops one pixel
        // short of this letter. The letters start at x = 8, 15, 22 and 29.
        x += widths[g] + 2;
    }
    return img;
}

Image cutinFrame() {
    Image im(270, 96);
    Rng rng(Rng::seedFor("cutin", 0));
    for (int y = 8; y < 88; ++y)
        for (int x = 0; x < 270; ++x) {
            const float t = std::abs(y - 48.0f) / 40.0f;
            // The blend weight is 0 on the middle row, y = 48, and 256 at y = 8, so the panel
            // darkens towards both borders.
            im.set(x, y, mix(hex(0x1c2a6a, 230), hex(0x0c1030, 230), static_cast<int>(t * 256)));
        }
    // Speed lines rushing left.
    for (int i = 0; i < 40; ++i) {
        const int y = rng.range(12, 84), x = rng.range(0, 270), len = rng.range(20, 90);
        // Alpha starts at 150 on the left end and fades to the right, so the bright head leads. A
        // line may run past x = 270, which leaves it to blend to handle such pixels.
        for (int k = 0; k < len; ++k)
            im.blend(x + k, y, withAlpha(hex(0xaac8ff), static_cast<uint8_t>(150 * (len - k) / len)));
    }
    // The borders are written with set after the speed lines. Rows 2 to 7 and 88 to 93 form
    // mirrored bands of dark, gold and brown, and the dashes in rows 8 and 87 are 6 pixels on, 6
    // off.
    for (int x = 0; x < 270; ++x) {
        for (int y : {4, 5, 90, 91})
            im.set(x, y, hex(0xffd84a));
        for (int y : {6, 7, 88, 89})
            im.set(x, y, hex(0xa8661c));
        for (int y : {2, 3, 92, 93})
            im.set(x, y, hex(0x3a1e08));
        if (x % 12 < 6) {
            im.set(x, 8, hex(0xffd84a, 200));
            im.set(x, 87, hex(0xffd84a, 200));
        }
    }
    return im;
}

} // namespace

// Names, frame counts and sizes have to agree with the manifest, so changing a strip here means
// changing its entry there. The trailing numbers given to hitStar and rising are seeds; a new
// value rearranges the rays or particles.
PictureSet EffectGenerator::generateAll() {
    PictureSet out;
    out.emplace_back("effect/hit_tap", hitStar(48, hex(0xffffff), hex(0xfff07a), hex(0xffb030), 8, 1));
    out.emplace_back("effect/hit_turn", slashes(48, 2, hex(0xffffff), hex(0xffa030), false));
    out.emplace_back("effect/hit_soul", hitStar(40, hex(0xffffff), hex(0x9af0ff), hex(0x4a9cff), 6, 2));
    out.emplace_back("effect/hit_monster", slashes(48, 3, hex(0xffd0d0), hex(0xe02a3a), true));
    out.emplace_back("effect/hit_skill", skillBlast());
    out.emplace_back("effect/heal",
                     rising(hex(0xe8ffd0), hex(0x7af07a), hex(0x2a9a4a), true, false, true, 3));
    out.emplace_back("effect/buff",
                     rising(hex(0xfff0c0), hex(0xff9a3a), hex(0xb0401a), true, true, false, 4));
    out.emplace_back("effect/debuff",
                     rising(hex(0xe8d0ff), hex(0xa05aff), hex(0x4a1a8a), false, true, false, 5));
    out.emplace_back("effect/defeat", smoke(64, 8, false));
    out.emplace_back("effect/defeat_boss", smoke(128, 10, true));
    out.emplace_back("effect/levelup", levelUp());
    out.emplace_back("effect/expball", expBall());
    out.emplace_back("effect/expball_move", expTrail());
    out.emplace_back("effect/expball_kira", kira());
    out.emplace_back("effect/diamond", diamondSpin(16));
    out.emplace_back("effect/roulette_box", rouletteBox());
    out.emplace_back("effect/icon_burst", hitStar(32, hex(0xffffff), hex(0xfff4b0), hex(0xffc84a), 8, 6));
    out.emplace_back("effect/fairy",
                     strip(4, 48, 48, [](Image& im, int f, float) { fairyFigure(im, f, false); }));
    out.emplace_back("effect/fairy_down",
                     strip(4, 48, 48, [](Image& im, int f, float) { fairyFigure(im, f, true); }));
    out.emplace_back("effect/fairy_box", giftBox());
    for (int r = 0; r < ContentManifest::kRarities; ++r)
        out.emplace_back(ContentManifest::capsule(r), capsule(r));
    for (int p = 0; p < 3; ++p)
        out.emplace_back(ContentManifest::promotionEffect(p), promotion(p));
    out.emplace_back("effect/next_scene", nextScene());
    out.emplace_back("effect/result_star", resultStar());
    out.emplace_back("effect/new_badge", newBadge());
    out.emplace_back("effect/cutin_frame", cutinFrame());
    return out;
}

} // namespace content

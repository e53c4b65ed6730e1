/*
 * Paints the stage backdrops pixel by pixel: a daytime meadow and a moonlit ruin. Both are built
 * back to front, from sky through far shapes and trees to the ground, and later strokes cover
 * earlier ones, so the order of the blocks is part of the picture. Colour ramps go through band,
 * which dithers between a few flat colours, while skylines come from ridge, which needs only a
 * seed and a column. Scattered details draw from one generator per picture.
 */
#include "content/BackgroundGenerator.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "content/ContentManifest.h"
#include "content/Rng.h"

namespace content {

namespace {

constexpr int W = 270, H = 480;

// 4×4 ordered dither threshold, 0..15.
int bayer(int x, int y) {
    // Each value from 0 to 15 occurs once, so a cut-off of n selects n pixels of every 4×4 block.
    // Masking with 3 also keeps negative coordinates inside the table.
    static constexpr int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

// Picks between colour bands for a continuous t in [0,1], dithered at the seams.
Rgba band(const std::vector<Rgba>& bands, float t, int x, int y) {
    // The list must not be empty. With five colours, t = 0.3 gives f = 1.2: colour 1, and 0.2 * 16
    // = 3.2 exceeds the thresholds 0, 1 and 2 plus a half, so 3 pixels in 16 take colour 2.
    const float f = std::clamp(t, 0.0f, 0.9999f) * static_cast<float>(bands.size() - 1);
    const int i = static_cast<int>(f);
    const float frac = f - static_cast<float>(i);
    const bool next = frac * 16.0f > static_cast<float>(bayer(x, y)) + 0.5f;
    return bands[std::min<size_t>(i + (next ? 1 : 0), bands.size() - 1)];
}

// Smooth 1-D value noise from an integer hash, in [0,1].
float noise1(uint64_t seed, float x) {
    auto h = [seed](int i) {
        // A fresh generator per lattice point makes the value depend on seed and i alone, so
        // columns can be sampled in any order and neighbouring cells agree on their shared end.
        Rng r(seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(i)) * 0x9E3779B97F4A7C15ull));
        return r.unit();
    };
    const int i = static_cast<int>(std::floor(x));
    const float f = x - static_cast<float>(i), s = f * f * (3.0f - 2.0f * f);
    return h(i) + (h(i + 1) - h(i)) * s;
}

float ridge(uint64_t seed, float x, float scale) {
    // The weights add up to 1, so the sum stays within noise1's range. It uses seed, seed + 1 and
    // seed + 2, so callers' seeds should lie at least three apart to get unrelated skylines.
    return noise1(seed, x / scale) * 0.6f + noise1(seed + 1, x / (scale * 0.45f)) * 0.28f +
           noise1(seed + 2, x / (scale * 0.18f)) * 0.12f;
}

void disc(Image& img, int cx, int cy, int r, Rgba c) {
    // The extra r / 2 widens the four extremes: at r = 11 the limit is 126, so (11, 2) at 125 is
    // filled and the edge is five pixels wide instead of one.
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r + r / 2) img.blend(cx + x, cy + y, c);
}

// A puffy cloud: a few discs, lit on top, with a flat shaded base.
void cloud(Image& img, int cx, int cy, int w, Rgba light, Rgba mid, Rgba dark, Rng& rng) {
    std::vector<std::tuple<int, int, int>> puffs;
    for (int i = 0; i < 5; ++i) {
        const int px = cx - w / 2 + (w * i) / 4, r = 6 + rng.range(0, 6) +
                                                     (i == 2             ? 6
                                                      : i == 1 || i == 3 ? 3
                                                                         : 0);
        puffs.emplace_back(px, cy - r / 2, r);
    }
    // One whole pass per shade: finishing puff by puff would lay a dark rim across the neighbour
    // already drawn.
    for (auto [px, py, r] : puffs)
        disc(img, px, py + 2, r, dark);
    for (auto [px, py, r] : puffs)
        disc(img, px, py, r, mid);
    for (auto [px, py, r] : puffs)
        disc(img, px - 1, py - 2, r - 3, light);
}

void conifer(Image& img, int x, int base, int h, Rgba dark, Rgba mid, Rgba light) {
    for (int y = 0; y < h; ++y) {
        // tier restarts every h / 3 + 1 rows, so the boughs flare and snap back in. For h = 18
        // that is every 7 rows: half reaches 6 at y = 6 and drops to 2 at y = 7, while y / 6
        // widens the lower tiers.
        const int tier = y % (h / 3 + 1);
        const int half = 1 + (tier * (h / 5 + 2)) / (h / 3 + 1) + y / 6;
        for (int dx = -half; dx <= half; ++dx) {
            const Rgba c = dx < -half / 2 ? light : dx > half / 3 ? dark : mid;
            img.set(x + dx, base - h + y, c);
        }
    }
    img.fillRect(x - 1, base, 3, 3, dark);
}

void roundTree(Image& img, int x, int base, int r, Rgba dark, Rgba mid, Rgba light, Rgba trunk) {
    // The trunk goes first because the crown's lower edge hangs over its top half.
    img.fillRect(x - 2, base - r, 4, r, trunk);
    disc(img, x, base - r - r / 2, r, dark);
    disc(img, x - 1, base - r - r / 2 - 1, r - 1, mid);
    disc(img, x - r / 3, base - r - r / 2 - r / 3, r / 2, light);
}

// Rows of the pictures (270 × 480, drawn four units a pixel over the 1080 × 1920 field): the ground
// begins at ContentManifest::kStageGroundRow, high enough that the hero, the souls and the monster all
// stand on it, and the sky above holds the sun or moon, the far hills and the HUD.
constexpr int G = ContentManifest::kStageGroundRow;
// Sky and distant shapes are placed from this row. The hills and cliffs run on below it past G,
// and the ground is painted over their surplus.
constexpr int kHorizon = G - 12;

Image meadow() {
    Image img(W, H);
    // Clouds, trees and tufts share this generator in turn, so one draw added or removed changes
    // everything scattered after it. The ridges and the road's bends have seeds of their own and
    // stay put.
    Rng rng(Rng::seedFor("bg", 0));
    const std::vector<Rgba> sky = {hex(0x3d7fd6), hex(0x5a9be6), hex(0x7fb8ef), hex(0xa8d4f5), hex(0xd3ecf7)};
    const int horizon = kHorizon;
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < W; ++x)
            img.set(x, y, band(sky, static_cast<float>(y) / horizon, x, y));
    // Sun with a soft halo.
    for (int r = 26; r >= 12; r -= 6)
        disc(img, 214, 36, r, withAlpha(hex(0xfff6c8), 40));
    disc(img, 214, 36, 11, hex(0xfff6c8));
    disc(img, 212, 34, 8, hex(0xffffff));
    for (auto [cx, cy, w] : {std::tuple{60, 30, 60}, {165, 58, 66}, {248, 76, 40}, {24, 72, 36}})
        cloud(img, cx, cy, w, hex(0xffffff), hex(0xe6eef8), hex(0xb8cbe6), rng);
    // Far mountains with snow caps.
    for (int x = 0; x < W; ++x) {
        const int top = horizon - 58 + static_cast<int>(ridge(11, static_cast<float>(x), 60) * 42);
        for (int y = top; y < horizon; ++y) {
            // Only peaks more than 46 rows above the horizon get snow, at most five rows deep. A
            // peak at horizon - 48 keeps just two white rows.
            const bool snow = y < horizon - 46 && y < top + 5;
            img.set(x, y,
                    snow ? hex(0xeef4ff)
                         : band({hex(0x8aa2cf), hex(0x9ab4da), hex(0xa9c3e2)}, (y - top) / 40.0f, x, y));
        }
    }
    // A far castle on the ridge.
    const Rgba stone = hex(0x7287b8), stoneLit = hex(0x8ea2cc), roof = hex(0x5b62a6);
    const int castle = horizon - 28;
    for (auto [tx, tw, th] : {std::tuple{112, 10, 34}, {126, 16, 25}, {146, 10, 38}, {160, 14, 22}}) {
        img.fillRect(tx, castle - th, tw, th + 30, stone);
        img.fillRect(tx, castle - th, 2, th + 30, stoneLit);
        for (int i = 0; i <= tw / 2 + 1; ++i)
            img.fillRect(tx - 1 + i, castle - th - (tw / 2 + 2) + i, tw + 2 - 2 * i, 1, roof);
        for (int i = 0; i < th / 10; ++i)
            img.fillRect(tx + tw / 2 - 1, castle + 6 - th + i * 10, 2, 3, hex(0xffe9a0));
    }
    // The wall covers the towers' lower parts and joins them; the hills drawn next hide its foot.
    img.fillRect(108, castle - 6, 70, 34, stone);
    for (int x = 108; x < 178; x += 4)
        img.fillRect(x, castle - 9, 2, 3, stone);
    // Rolling green hills with trees.
    const std::vector<Rgba> hillFar = {hex(0x5fa05a), hex(0x6db366), hex(0x7cc270)};
    for (int x = 0; x < W; ++x) {
        const int top = horizon - 28 + static_cast<int>(ridge(23, static_cast<float>(x), 90) * 30);
        for (int y = top; y < horizon + 50; ++y)
            img.set(x, y, band(hillFar, 1.0f - (y - top) / 40.0f, x, y));
    }
    for (int i = 0; i < 16; ++i) {
        const int x = rng.range(0, W), base = horizon - 4 + rng.range(0, 14);
        if (i % 3 == 0)
            roundTree(img, x, base, 6 + rng.range(0, 3), hex(0x2f6b45), hex(0x3f8a4e), hex(0x62ad5c),
                      hex(0x6a4a35));
        else
            conifer(img, x, base, 18 + rng.range(0, 10), hex(0x24563f), hex(0x2f6f47), hex(0x4a9455));
    }
    // The meadow where the fight happens: lighter near the horizon, darker towards the bottom.
    const std::vector<Rgba> grass = {hex(0x8fd46e), hex(0x79c15d), hex(0x64ab4f),
                                     hex(0x518f45), hex(0x3f763c), hex(0x31603a)};
    const float depth = static_cast<float>(H - G);
    for (int y = G; y < H; ++y)
        for (int x = 0; x < W; ++x)
            img.set(x, y, band(grass, (y - G) / depth, x, y));
    // A dirt road winding through the field.
    for (int y = G; y < H; ++y) {
        const float t = (y - G) / depth;
        // The sway is scaled by t, so the road leaves the horizon at the centre column and wanders
        // up to 30 pixels near the viewer, while its half width grows from 6 to about 75.
        const int cx = 135 + static_cast<int>((noise1(77, y / 90.0f) - 0.5f) * 60 * t);
        const int half = 6 + static_cast<int>(t * 70);
        for (int x = cx - half; x <= cx + half; ++x) {
            const bool edge = x < cx - half + 3 || x > cx + half - 3;
            img.set(x, y,
                    edge ? hex(0xa88a5c)
                         : band({hex(0xe0c48e), hex(0xcfae78), hex(0xb99563)}, t + (x - cx) / 400.0f, x, y));
        }
    }
    // Grass tufts, flowers and pebbles.
    for (int i = 0; i < 620; ++i) {
        const int x = rng.range(0, W), y = rng.range(G + 4, H);
        // The picture itself tells road from grass: the road's inner colours have a red of 185 or
        // more, the grass at most 143. The road's border, at 168, counts as grass, so tufts break
        // up its edge. Changing either palette means checking this limit.
        const Rgba under = img.get(x, y);
        if (under.r > 170) {
            if (i % 5 == 0) {
                img.set(x, y, hex(0x9a7c52));
                img.set(x + 1, y, hex(0xf0dcaa));
            }
            continue;
        }
        // Tufts grow taller towards the viewer. Starting at G + 4 keeps even a flower's top petal,
        // at G + 1, on the ground.
        const int h = 2 + (y - G) / 100;
        for (int k = 0; k < h; ++k) {
            img.set(x, y - k, hex(0x2f6b3a));
            img.set(x + 1, y - k - 1, hex(0xa6e07c));
        }
        if (i % 9 == 0) {
            const Rgba f = i % 2 ? hex(0xffffff) : (i % 3 ? hex(0xffd84a) : hex(0xff8fb0));
            img.set(x, y - h - 1, f);
            img.set(x - 1, y - h, f);
            img.set(x + 1, y - h, f);
            img.set(x, y - h, hex(0xffb030));
        }
    }
    return img;
}

Image ruins() {
    Image img(W, H);
    Rng rng(Rng::seedFor("bg", 1));
    const std::vector<Rgba> sky = {hex(0x120e2c), hex(0x1c1742), hex(0x2a1f5a),
                                   hex(0x3f2a6e), hex(0x6b3f7d), hex(0xa35a7e)};
    const int horizon = kHorizon;
    // The fixed temple rows below assume a horizon at 250, so 200 - up means horizon - 50.
    const int up = 250 - horizon; // the temple and the cliffs stand as far above the horizon as before
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < W; ++x)
            img.set(x, y, band(sky, static_cast<float>(y) / horizon, x, y));
    // Stars.
    for (int i = 0; i < 100; ++i) {
        const int x = rng.range(0, W), y = rng.range(0, horizon - 50);
        const Rgba c = i % 7 == 0 ? hex(0xfff3c4)
                                  : withAlpha(hex(0xdcd6ff), static_cast<uint8_t>(120 + rng.range(0, 130)));
        img.blend(x, y, c);
        if (i % 23 == 0) {
            img.blend(x - 1, y, withAlpha(c, 120));
            img.blend(x + 1, y, withAlpha(c, 120));
            img.blend(x, y - 1, withAlpha(c, 120));
            img.blend(x, y + 1, withAlpha(c, 120));
        }
    }
    // A big moon with craters and a glow.
    for (int r = 38; r >= 28; r -= 5)
        disc(img, 62, 40, r, withAlpha(hex(0xc8c0ff), 26));
    disc(img, 62, 40, 22, hex(0xe8e2ff));
    disc(img, 67, 36, 18, hex(0xf6f2ff));
    for (auto [x, y, r] : {std::tuple{55, 47, 4}, {72, 33, 3}, {62, 54, 2}, {51, 33, 2}})
        disc(img, x, y, r, hex(0xcfc6f2));
    // Far cliffs and the silhouette of a broken temple.
    for (int x = 0; x < W; ++x) {
        const int top = horizon - 62 + static_cast<int>(ridge(31, static_cast<float>(x), 70) * 40);
        // Running to horizon + 20 closes the gap above the floor, which starts at horizon + 16.
        for (int y = top; y < horizon + 20; ++y)
            img.set(x, y, band({hex(0x2c2358), hex(0x241d4a), hex(0x1d183d)}, (y - top) / 50.0f, x, y));
    }
    const Rgba temple = hex(0x1a1536), templeLit = hex(0x2c2456);
    img.fillRect(150, 200 - up, 90, 60, temple);
    for (int i = 0; i < 6; ++i) {
        // All six columns end at the horizon row; the fifth is 20 tall instead of 56, the broken
        // one.
        const int x = 154 + i * 15, h = i == 4 ? 20 : 56;
        img.fillRect(x, 260 - up - h - 10, 7, h, templeLit);
        img.fillRect(x + 5, 260 - up - h - 10, 2, h, temple);
    }
    for (int i = 0; i < 36; ++i)
        img.fillRect(146 + i, 186 - up - (i < 18 ? i : 36 - i) / 2, 62 - i, 1, temple);
    img.fillRect(146, 190 - up, 100, 8, templeLit);
    // Glowing windows.
    for (auto [x, y] : {std::pair{170, 214 - up}, {206, 214 - up}}) {
        img.fillRect(x, y, 4, 7, hex(0xffc86a));
        disc(img, x + 2, y + 3, 7, withAlpha(hex(0xffb050), 50));
    }
    // Misty dark forest line.
    for (int i = 0; i < 30; ++i)
        conifer(img, rng.range(0, W), G + rng.range(0, 8), 24 + rng.range(0, 16), hex(0x110f2a),
                hex(0x1a1840), hex(0x29285a));
    // The mist thickens by dither instead of alpha: no pixels in the first row, then one more in
    // 16 every two rows. The floor covers its last rows.
    for (int y = horizon - 10; y < G + 8; ++y)
        for (int x = 0; x < W; ++x)
            if (bayer(x, y) < (y - horizon + 10) / 2) img.blend(x, y, withAlpha(hex(0x6e5a9e), 90));
    // Stone courtyard floor, blue-violet, with tiles that widen towards the viewer.
    const std::vector<Rgba> floor = {hex(0x5b5590), hex(0x4c4780), hex(0x3e3a6c), hex(0x322f5a),
                                     hex(0x27254a)};
    const int floorTop = G + 4;
    const float depth = static_cast<float>(H - floorTop);
    for (int y = floorTop; y < H; ++y) {
        const float t = (y - floorTop) / depth;
        // The square root makes rows deeper towards the viewer: row 10 spans 4 lines, row 20 spans
        // 9. A seam is the last line of its row.
        const int row = static_cast<int>(std::sqrt(static_cast<float>(y - floorTop)) * 2.2f);
        const bool seamY = static_cast<int>(std::sqrt(static_cast<float>(y + 1 - floorTop)) * 2.2f) != row;
        for (int x = 0; x < W; ++x) {
            // Dividing by a growing scale widens a 32-unit tile from about 11 pixels at the back
            // to 62 in front. Odd rows shift by half a tile, and floor keeps the columns left of
            // centre from merging around zero as a plain cast would.
            const float px = (x - 135) / (0.35f + t * 1.6f);
            const int col = static_cast<int>(std::floor((px + (row % 2) * 16) / 32.0f));
            const bool seamX = static_cast<int>(std::floor((px + 1.5f + (row % 2) * 16) / 32.0f)) != col;
            // Since 7 is odd, exactly one column in eight per row gets the lighter tint, at a
            // different offset from row to row.
            Rgba c = band(floor, t, x, y);
            if (seamY || seamX)
                c = mix(c, hex(0x151330), 150);
            else if (((col * 7 + row * 13) & 7) == 0)
                c = mix(c, hex(0x6f68a8), 40);
            img.set(x, y, c);
        }
    }
    // Broken pillars at the sides and glowing crystals.
    for (auto [x, base, h] :
         {std::tuple{18, 380, 120}, {236, 360, 90}, {58, G + 44, 40}, {208, G + 40, 30}}) {
        const int w = 14 + base / 60;
        img.fillRect(x - w / 2, base - h, w, h, hex(0x4a4578));
        img.fillRect(x - w / 2, base - h, 3, h, hex(0x6a64a0));
        img.fillRect(x + w / 2 - 3, base - h, 3, h, hex(0x322e58));
        img.fillRect(x - w / 2 - 3, base - 6, w + 6, 6, hex(0x3a365f));
        // Single pixels 0 to 3 rows up give the pillar a jagged, broken top.
        for (int i = 0; i < w; ++i)
            img.set(x - w / 2 + i, base - h - ((i * 5) % 4), hex(0x4a4578));
    }
    for (auto [x, y] : {std::pair{34, 440}, {240, 420}, {98, G + 44}, {192, G + 50}}) {
        disc(img, x, y - 4, 12, withAlpha(hex(0x7fe0ff), 40));
        for (int k = 0; k < 3; ++k) {
            const int cx = x - 4 + k * 4, h = 8 + (k == 1 ? 6 : 0);
            for (int j = 0; j < h; ++j) {
                // The tip is one pixel wide for two rows, then the shard is three wide: light,
                // middle and dark.
                const int half = j < 3 ? j / 2 : 1;
                for (int d = -half; d <= half; ++d)
                    img.set(cx + d, y - h + j, d < 0 ? hex(0xc8f6ff) : d > 0 ? hex(0x3aa0d0) : hex(0x7fd8f4));
            }
        }
    }
    return img;
}

} // namespace

Image BackgroundGenerator::background(int index) {
    // Every index other than 0 gives the ruins, so a further stage needs its own case here.
    return index == 0 ? meadow() : ruins();
}

PictureSet BackgroundGenerator::generateAll() {
    PictureSet out;
    for (int i = 0; i < ContentManifest::kStageBackgrounds; ++i)
        out.emplace_back(ContentManifest::stageBackground(i), background(i));
    return out;
}

} // namespace content

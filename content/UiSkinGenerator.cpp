/*
 * Draws the pictures of the user interface pixel by pixel, from integer shapes and a small shared
 * palette. Most pictures are stacks of rounded rectangles: inRound() decides which pixels belong,
 * layer() fills one inset rectangle, and framed() stacks four of them into the common border and
 * body. Later drawing covers earlier drawing, so the order of calls within a function is part of
 * the design. generateAll() runs the painters and collects the results under their "ui/" names.
 */
#include "content/UiSkinGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "content/ContentManifest.h"
#include "content/PixelFont.h"

namespace content {

namespace {

constexpr Rgba kInk = hex(0x120c20);
// Four steps of one metal, light to dark. Light falls from the top left throughout, so raised
// parts take the light steps there and the dark ones at the bottom right.
constexpr Rgba kGoldHi = hex(0xfff0a0), kGold = hex(0xf0c040), kGoldMid = hex(0xc88a28),
               kGoldLo = hex(0x7a4a18);
constexpr Rgba kNavyHi = hex(0x34458a), kNavy = hex(0x25306a), kNavyLo = hex(0x1a2150),
               kNavyDeep = hex(0x121838);

// Inside test of a rounded rectangle, by pixel.
bool inRound(int x, int y, int w, int h, int r) {
    // Clamps the pixel to the nearest corner centre and measures from there; along the straight
    // sides one of the distances is 0 and the test passes. The extra r in the limit approximates a
    // radius of r + 0.5, which rounds the corner better. With r = 6 the limit is 42: pixel (1, 2)
    // gives 25 + 16 = 41 and is in, (1, 1) gives 50 and is out.
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const int cx = x < r ? r : (x >= w - r ? w - 1 - r : x), cy = y < r ? r : (y >= h - r ? h - 1 - r : y);
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r + r;
}

// Fills a rounded rectangle inset by `inset` pixels, colour chosen per pixel.
void layer(Image& im, int inset, int r, const std::function<Rgba(int, int)>& colour) {
    // The colour callback receives coordinates counted from the inset rectangle, not from the
    // image, so a painter that thinks in image rows has to add the inset back. A negative radius
    // counts as 0, which thin frames depend on.
    const int w = im.width() - 2 * inset, h = im.height() - 2 * inset;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inRound(x, y, w, h, std::max(0, r))) im.set(x + inset, y + inset, colour(x, y));
}

// The weight runs from 0 on the first row to 256 on the last, so h must be the height of the area
// filled, not of the image. With h = 16, row 5 gets 5 * 256 / 15 = 85. A height of 1 would divide
// by zero and takes the top colour instead.
Rgba vgrad(Rgba top, Rgba bottom, int y, int h) {
    return mix(top, bottom, h > 1 ? y * 256 / (h - 1) : 0);
}

// The house frame: ink edge, bevelled gold trim, ink line, then the body.
Image framed(int w, int h, int r, int trim, Rgba bodyTop, Rgba bodyBottom, bool goldTrim = true) {
    // Each layer covers the middle of the one before and leaves a ring: one pixel of ink, trim
    // pixels of metal, one more of ink, then the body. The radius shrinks by as much as the inset
    // grows, so the corners stay concentric. With trim = 2 the body begins 4 pixels in.
    Image im(w, h);
    const Rgba hi = goldTrim ? kGoldHi : hex(0x8a96c8), mid = goldTrim ? kGold : hex(0x5a66a0),
               lo = goldTrim ? kGoldMid : hex(0x3a4478);
    layer(im, 0, r, [](int, int) { return kInk; });
    // The top and left test comes first, so the corners where light and dark sides meet turn
    // light. For trims of 1 and 2 the middle tone can show only at the rounded corners. With trim
    // = 0 the next ink layer has the same inset and radius and covers this one completely.
    layer(im, 1, r - 1, [&](int x, int y) {
        const int iw = w - 2, ih = h - 2;
        return y < trim / 2 + 1 || x < trim / 2 + 1
                   ? hi
                   : (y >= ih - trim / 2 - 1 || x >= iw - trim / 2 - 1 ? lo : mid);
    });
    layer(im, 1 + trim, r - 1 - trim, [](int, int) { return kInk; });
    const int bh = h - 2 * (2 + trim);
    layer(im, 2 + trim, r - 2 - trim, [&](int, int y) { return vgrad(bodyTop, bodyBottom, y, bh); });
    return im;
}

// Sets a five-pixel cross at each corner, its centre off pixels from both edges. It writes over
// whatever is there, so call it after the frame is drawn. The arms reach one pixel out, so off
// must be at least 1.
void studs(Image& im, int off) {
    const int w = im.width(), h = im.height();
    for (auto [x, y] :
         {std::pair{off, off}, {w - 1 - off, off}, {off, h - 1 - off}, {w - 1 - off, h - 1 - off}}) {
        im.set(x, y - 1, kGoldHi);
        im.set(x - 1, y, kGoldHi);
        im.set(x, y, kGold);
        im.set(x + 1, y, kGoldMid);
        im.set(x, y + 1, kGoldLo);
    }
}

Image window() {
    Image im = framed(48, 48, 6, 2, kNavyHi, kNavyLo);
    // The middle slice stretches (or tiles): keep it one flat colour, the shading lives in the borders.
    layer(im, 4, 2, [](int, int y) {
        // Adding the inset gives the image row, so the bands fall on 16-pixel thirds. Rows 4 to 15
        // blend down to kNavy, rows 16 to 31 are flat and rows 32 to 43 blend on; at both seams
        // the colours meet at kNavy.
        const int ay = y + 4;
        return ay < 16   ? mix(kNavyHi, kNavy, (ay - 4) * 256 / 12)
               : ay < 32 ? kNavy
                         : mix(kNavy, kNavyLo, (ay - 32) * 256 / 12);
    });
    // A faint highlight line under the top trim.
    for (int x = 7; x < 41; ++x)
        im.set(x, 5, mix(kNavyHi, hex(0xffffff), 40));
    studs(im, 3);
    return im;
}

Image button(int state) {
    // The state is 0 for normal, 1 for pressed and 2 for disabled, as the names in generateAll()
    // show. Disabled also swaps the gold trim for the blue-grey one.
    const Rgba top = state == 0 ? hex(0x4d7fe0) : state == 1 ? hex(0x2c4fa0) : hex(0x5a5e70);
    const Rgba bot = state == 0 ? hex(0x2a4aa8) : state == 1 ? hex(0x203a80) : hex(0x44475a);
    Image im = framed(48, 24, 5, 1, top, bot, state != 2);
    if (state == 0)
        for (int x = 6; x < 42; ++x)
            im.set(x, 4, mix(top, hex(0xffffff), 110));
    if (state == 1) {
        // Pressed: the face sits one pixel lower and loses its shine.
        Image moved(48, 24);
        // Of the 24 rows 23 fit below the shift, so the last row of the frame drops off and the
        // picture keeps its size. The top row is then cleared by hand.
        moved.copyFrom(im, 0, 0, 48, 23, 0, 1);
        for (int x = 0; x < 48; ++x)
            moved.set(x, 0, Rgba{});
        return moved;
    }
    return im;
}

// All pixels of a row share one colour, so a bar can be cut or stretched in width without a
// visible seam.
Image bar(int w, int h, Rgba top, Rgba bot, Rgba shine) {
    Image im(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.set(x, y, y == 1 ? shine : vgrad(top, bot, y, h));
    // Has to follow the main loop, which paints the last row too. It mixes in 90 / 256, about a
    // third, of the ink to give the strip a lower edge.
    for (int x = 0; x < w; ++x)
        im.set(x, h - 1, mix(bot, kInk, 90));
    return im;
}

Image barFrame(int w, int h) {
    // Radius 2 with trim 1 gives the body a radius of -1, which layer() raises to 0, so the inside
    // of the frame has square corners.
    Image im = framed(w, h, 2, 1, kNavyDeep, hex(0x0a0e22));
    return im;
}

Image tab(bool on) {
    Image im(48, 20);
    const Rgba top = on ? hex(0x3b50a0) : hex(0x1e2650), bot = on ? kNavy : hex(0x161c3e);
    layer(im, 0, 5, [](int, int) { return kInk; });
    layer(im, 1, 4, [&](int x, int y) { return on ? (y < 1 || x < 1 ? kGoldHi : kGold) : hex(0x3a4478); });
    // The body is 44 by 16 pixels, so a height of 16 makes the gradient reach bot on its last row
    // and the flat rows painted below join it without a step.
    layer(im, 2, 3, [&](int, int y) { return vgrad(top, bot, y, 16); });
    // Tabs are open at the bottom.
    for (int x = 2; x < 46; ++x)
        for (int y = 16; y < 20; ++y)
            im.set(x, y, bot);
    // The rounded corners of the two outer layers end at row 16 on the first and last two columns.
    // These lines carry the border straight down to the edge of the image, so the sides do not
    // curve in where the tab is open.
    for (int y = 17; y < 20; ++y) {
        im.set(0, y, kInk);
        im.set(47, y, kInk);
        im.set(1, y, on ? kGold : hex(0x3a4478));
        im.set(46, y, on ? kGoldMid : hex(0x3a4478));
    }
    return im;
}

Image toggle(bool on) {
    Image im(32, 16);
    const Rgba track = on ? hex(0x3fbf6a) : hex(0x4a4f66), trackLo = on ? hex(0x2a8a4a) : hex(0x353a4e);
    layer(im, 0, 7, [](int, int) { return kInk; });
    // The darker colour is on top here, the reverse of the raised parts, so the track looks
    // sunken.
    layer(im, 1, 6, [&](int, int y) { return vgrad(trackLo, track, y, 14); });
    // The two positions mirror each other in the 32-pixel width: 31 - 8 = 23.
    const int kx = on ? 23 : 8;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const int dx = x - kx, dy = y - 8;
            const int d2 = dx * dx + dy * dy;
            // A disc of radius 6, with squared distances from 26 to 36 as its ink rim. Within it
            // the sum dx + dy picks the gold by diagonal, light at the top left.
            if (d2 <= 36)
                im.set(x, y, d2 > 25 ? kInk : (dx + dy < -3 ? kGoldHi : dx + dy > 3 ? kGoldMid : kGold));
        }
    return im;
}

Image knob() {
    Image im(14, 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            // With an even size the centre lies between pixels, so distances are taken from pixel
            // centres; without the 0.5 the knob would be lopsided.
            const float dx = x + 0.5f - 7, dy = y + 0.5f - 7, d = std::sqrt(dx * dx + dy * dy);
            if (d > 6.8f) continue;
            im.set(x, y, d > 5.8f ? kInk : (dx + dy < -3 ? kGoldHi : dx + dy > 3 ? kGoldMid : kGold));
            // Painted over the gold just set, so it must stay after it.
            if (d < 2.4f) im.set(x, y, dx + dy < 0 ? hex(0xff8080) : hex(0xc02030));
        }
    return im;
}

Image dropdown() {
    Image im = framed(64, 20, 3, 1, kNavy, kNavyLo);
    for (int y = 4; y < 16; ++y)
        im.set(47, y, kGoldLo);
    // The arrow rows are 8, 6, 4 and 2 pixels wide, losing one on each side, and sit centred to
    // the right of the divider at column 47.
    for (int i = 0; i < 4; ++i)
        for (int x = 52 + i; x < 60 - i; ++x)
            im.set(x, 8 + i, i == 0 ? kGoldHi : kGold);
    return im;
}

Image arrow() {
    Image im(10, 8);
    // Rows narrow from 10 pixels to 2. On the last row both pixels count as edges, so the tip is
    // entirely in the darker gold.
    for (int i = 0; i < 5; ++i)
        for (int x = i; x < 10 - i; ++x)
            im.set(x, 1 + i, x == i || x == 9 - i ? kGoldMid : kGold);
    return im;
}

Image diamondIcon() {
    Image im(16, 16);
    const Rgba light = hex(0xc8f6ff), base = hex(0x5ac8f0), dark = hex(0x2a6ab8);
    for (int y = 2; y < 15; ++y)
        for (int x = 0; x < 16; ++x) {
            const float px = x + 0.5f - 8, py = y + 0.5f;
            // Half the width of the gem at this row. The crown widens to 7.7 at height 6, where
            // the lower part starts from the same 7.7 and narrows to a point at 15. Change one
            // formula and the outline jumps at the join.
            const float half = py < 6 ? 4.5f + (py - 2) * 0.8f : 7.7f * (1.0f - (py - 6) / 9.0f);
            if (std::abs(px) > half) continue;
            const bool edge = std::abs(px) > half - 1 || py < 3;
            im.set(x, y, edge ? hex(0x18285a) : py < 6 ? (px < 0 ? light : base) : (px < -1 ? base : dark));
        }
    im.set(5, 4, hex(0xffffff));
    return im;
}

Image counter(bool diamond) {
    Image im(80, 20);
    Image pill = framed(66, 16, 7, 1, hex(0x0e1230), hex(0x1a2150));
    // The pill goes down first because the badge covers its left end: it starts at column 12 and
    // the badge reaches to column 19.
    im.blit(pill, 12, 2);
    Image badge(20, 20);
    layer(badge, 0, 9, [](int, int) { return kInk; });
    layer(badge, 1, 8, [](int x, int y) { return x + y < 14 ? kGoldHi : x + y > 22 ? kGoldMid : kGold; });
    layer(badge, 3, 6, [](int, int y) { return vgrad(kNavyHi, kNavyLo, y, 14); });
    im.blit(badge, 0, 0);
    if (diamond) {
        Image d = diamondIcon();
        // The 12 by 14 cut-out is centred in the 20-pixel badge, with 4 columns left at each side
        // and 3 rows above and below.
        im.blit(d.crop(2, 1, 12, 14), 4, 3);
    } else {
        // A small sword for the stage counter.
        for (int i = 0; i < 8; ++i) {
            im.set(6 + i, 14 - i, hex(0xe8eef8));
            im.set(7 + i, 14 - i, hex(0x9aa6c8));
        }
        // The row expression comes to 12 + i, so the four pixels run diagonally from (5, 12) to
        // (8, 15), across the direction of the blade.
        for (int i = 0; i < 4; ++i)
            im.set(5 + i, 12 + i - 3 + 3 - i + i, kGold);
        im.fillRect(5, 12, 4, 2, kGold);
        im.set(4, 15, hex(0x8a5a30));
        im.set(5, 14, hex(0x8a5a30));
    }
    return im;
}

Image autoButton(bool on) {
    Image im =
        framed(40, 20, 5, 1, on ? hex(0x4cd07a) : hex(0x5a5e70), on ? hex(0x2a8a4a) : hex(0x3a3d4c), on);
    const std::string s = "AUTO";
    const int w = PixelFont::width(s, 1);
    // The shadow is the same text one pixel right and down. It must be drawn first, so that the
    // face covers it.
    PixelFont::draw(im, (40 - w) / 2 + 1, 8, s, hex(0x10301a), 1);
    PixelFont::draw(im, (40 - w) / 2, 7, s, on ? hex(0xffffff) : hex(0xb8bccc), 1);
    return im;
}

Image skillButton() {
    Image im(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const float dx = x + 0.5f - 24, dy = y + 0.5f - 24, d = std::sqrt(dx * dx + dy * dy);
            // Pixels outside the disc keep the value a new image has. The tests that follow go
            // from the outside in, so each needs just its inner limit: one pixel of ink, three of
            // gold, one of ink, then the face.
            if (d > 23.5f) continue;
            Rgba c;
            if (d > 22.5f)
                c = kInk;
            else if (d > 19.5f)
                c = dx + dy < -8 ? kGoldHi : dx + dy > 8 ? kGoldMid : kGold;
            else if (d > 18.5f)
                c = kInk;
            else
                c = mix(hex(0xd04a6a), hex(0x6a1a4a), static_cast<int>((dy + 18) / 36 * 256));
            im.set(x, y, c);
        }
    // A burst emblem: an eight-pointed star.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // Taking absolute distances folds the star into one quadrant, so a single set of tests
            // draws it symmetrically around pixel (24, 24). The straight arms reach 13 pixels and
            // the diagonals 8 or 9; the core test wins where they overlap and turns the middle
            // white.
            const int dx = std::abs(x - 24), dy = std::abs(y - 24);
            const bool axis = (dx <= 1 && dy <= 13) || (dy <= 1 && dx <= 13);
            const bool diag = std::abs(dx - dy) <= 1 && dx <= 8;
            const bool core = dx * dx + dy * dy <= 20;
            if (axis || diag || core) im.set(x, y, core ? hex(0xffffff) : hex(0xffe680));
        }
    return im;
}

Image skillGlow() {
    Image im(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = x + 0.5f - 32, dy = y + 0.5f - 32, d = std::sqrt(dx * dx + dy * dy);
            if (d > 31 || d < 22) continue;
            // Strength is 1 on the circle of radius 26.5 and falls to 0 at radii 22 and 31, the
            // limits tested above. Halfway out, at 28.75, it is 0.5, which gives an alpha of 100
            // out of the peak of 200.
            const float t = 1.0f - std::abs(d - 26.5f) / 4.5f;
            const bool spoke = (x + y) % 6 == 0 || std::abs(x - y) % 6 == 0;
            im.set(x, y,
                   withAlpha(spoke ? hex(0xffffff) : hex(0xffd860),
                             static_cast<uint8_t>(std::max(0.0f, t) * 200)));
        }
    return im;
}

Image smallStar(bool filled) {
    // Each string must hold nine characters, as the loop reads nine from each. Filled and empty
    // stars share this shape, so one can replace the other without moving.
    static const char* rows[9] = {"....#....", "....#....", "...###...", "#########", ".#######.",
                                  "..#####..", "..##.##..", ".##...##.", ".#.....#."};
    Image im(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (rows[y][x] == '#')
                im.set(x, y, filled ? (y < 4 ? kGoldHi : y < 6 ? kGold : kGoldMid) : hex(0x3a4070));
    return im;
}

Image soulFrame(int rare) {
    // Indexed directly by rare, which must therefore lie between 0 and 4. More rarities need more
    // colours here first.
    static const uint32_t rims[5] = {0xa89a8a, 0x5ac86a, 0x5a9cf0, 0xb070f0, 0xf0c040};
    const Rgba rim = hex(rims[rare]);
    Image im(36, 36);
    layer(im, 0, 5, [](int, int) { return kInk; });
    layer(im, 1, 4, [&](int x, int y) {
        return x + y < 20 ? mix(rim, hex(0xffffff), 90) : x + y > 48 ? mix(rim, kInk, 90) : rim;
    });
    layer(im, 3, 2, [](int, int) { return kInk; });
    layer(im, 4, 2, [](int, int y) { return vgrad(hex(0x2a3466), hex(0x161c40), y, 28); });
    // The two highest rims get a white spark in each corner. The tests against 18, half the width,
    // point its two side pixels inwards along the frame.
    if (rare >= 3)
        for (auto [x, y] : {std::pair{2, 2}, {33, 2}, {2, 33}, {33, 33}}) {
            im.set(x, y, hex(0xffffff));
            im.set(x + (x < 18 ? 1 : -1), y, rim);
            im.set(x, y + (y < 18 ? 1 : -1), rim);
        }
    return im;
}

} // namespace

// Builds the set in a fixed order, one entry per name. The braced blocks hold pictures that need
// extra strokes after their frame, and these are stored once finished.
PictureSet UiSkinGenerator::generateAll() {
    PictureSet out;
    out.emplace_back("ui/window", window());
    {
        Image t = framed(64, 24, 5, 2, hex(0xb03040), hex(0x6a1a2a));
        studs(t, 3);
        out.emplace_back("ui/window_title", t);
    }
    out.emplace_back("ui/panel", framed(32, 32, 4, 1, hex(0x151b40), hex(0x1c2450), false));
    {
        Image r = framed(64, 32, 4, 1, hex(0x2e3c80), hex(0x1e2858));
        // Row 4 is the second row of the body, since with trim 1 the body starts at 3. The line
        // stops 6 pixels short of both sides to keep clear of the rounded corners.
        for (int x = 6; x < 58; ++x)
            r.set(x, 4, mix(hex(0x2e3c80), hex(0xffffff), 30));
        out.emplace_back("ui/row", r);
    }
    out.emplace_back("ui/button_normal", button(0));
    out.emplace_back("ui/button_pressed", button(1));
    out.emplace_back("ui/button_disabled", button(2));
    {
        Image c(24, 24);
        layer(c, 0, 11, [](int, int) { return kInk; });
        layer(c, 1, 10, [](int x, int y) { return x + y < 16 ? kGoldHi : x + y > 26 ? kGoldMid : kGold; });
        layer(c, 3, 8, [](int, int y) { return vgrad(hex(0xe04848), hex(0x9a2030), y, 18); });
        // Two strokes, each two pixels wide, cross in the middle: the first runs right from column
        // 8, the second left from column 15.
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 2; ++k) {
                c.set(8 + i + k, 8 + i, hex(0xffffff));
                c.set(15 - i + k, 8 + i, hex(0xffffff));
            }
        out.emplace_back("ui/close_button", c);
    }
    out.emplace_back("ui/hpbar_frame", barFrame(64, 12));
    out.emplace_back("ui/hpbar_fill", bar(60, 8, hex(0x7af07a), hex(0x2aa04a), hex(0xc8ffb8)));
    out.emplace_back("ui/hpbar_back", bar(60, 8, hex(0xffc06a), hex(0xe05a3a), hex(0xffe0b0)));
    out.emplace_back("ui/enemy_hpbar_fill", bar(60, 8, hex(0xff6a6a), hex(0xb02040), hex(0xffc0c0)));
    out.emplace_back("ui/expbar_frame", barFrame(64, 12));
    out.emplace_back("ui/expbar_fill", bar(60, 8, hex(0x8ae8ff), hex(0x2a7ad8), hex(0xe0faff)));
    out.emplace_back("ui/gauge_frame", barFrame(48, 8));
    out.emplace_back("ui/gauge_fill", bar(46, 6, hex(0xffe06a), hex(0xf08a2a), hex(0xfff4c0)));
    out.emplace_back("ui/skill_gauge_fill", bar(46, 6, hex(0xff8ad0), hex(0xa03ad0), hex(0xffd0f0)));
    out.emplace_back("ui/tab_on", tab(true));
    out.emplace_back("ui/tab_off", tab(false));
    out.emplace_back("ui/toggle_on", toggle(true));
    out.emplace_back("ui/toggle_off", toggle(false));
    // A trim of 0 leaves no metal at all, just two pixels of ink around the groove.
    out.emplace_back("ui/slider_track", framed(64, 8, 3, 0, kNavyDeep, hex(0x0a0e22), false));
    out.emplace_back("ui/slider_fill", bar(64, 8, hex(0xffe06a), hex(0xc88a28), hex(0xfff4c0)));
    out.emplace_back("ui/slider_knob", knob());
    out.emplace_back("ui/dropdown", dropdown());
    out.emplace_back("ui/dropdown_list", framed(48, 48, 3, 1, kNavyLo, kNavyDeep));
    out.emplace_back("ui/dropdown_item", bar(48, 16, hex(0x3a55b0), hex(0x2a3c88), hex(0x5a78d0)));
    out.emplace_back("ui/dropdown_arrow", arrow());
    out.emplace_back("ui/counter_diamond", counter(true));
    out.emplace_back("ui/counter_stage", counter(false));
    out.emplace_back("ui/diamond_icon", diamondIcon());
    out.emplace_back("ui/auto_off", autoButton(false));
    out.emplace_back("ui/auto_on", autoButton(true));
    out.emplace_back("ui/skill_button", skillButton());
    out.emplace_back("ui/skill_glow", skillGlow());
    out.emplace_back("ui/star_small", smallStar(true));
    out.emplace_back("ui/star_small_empty", smallStar(false));
    // The count comes from the manifest while soulFrame() holds five rim colours, so kRarities
    // must not exceed 5. The number in the name is the rarity itself, starting at 0.
    for (int r = 0; r < ContentManifest::kRarities; ++r) {
        char name[32];
        std::snprintf(name, sizeof name, "ui/soul_frame_%d", r);
        out.emplace_back(name, soulFrame(r));
    }
    return out;
}

} // namespace content

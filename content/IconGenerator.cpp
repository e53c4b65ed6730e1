/*
 * Draws the round attack badges and the numbered item icons as 32x32 pictures. Each icon is
 * composed on its own PaintBuffer: materials are registered, shapes are added part by part from
 * back to front, and a final render turns them into an Image. generateAll pairs each picture with
 * its name from ContentManifest, taking the badges from a list and the items by number. sword is
 * shared by both kinds of icon, which is why it can be scaled and shifted.
 */
#include "content/IconGenerator.h"

#include <cmath>

#include "content/ContentManifest.h"
#include "content/PaintBuffer.h"

namespace content {

namespace {

using S = Shading;

// The order used in generateAll's table, not the order here, ties a symbol to its name.
enum class Symbol { Sword, Heart, Up, Down };

// Coordinates are those of the full-size 32x32 icon; s shrinks them towards the origin and ox, oy
// then shift them.
void sword(PaintBuffer& pb, int blade, int hilt, int grip, float s = 1.0f, float ox = 0, float oy = 0) {
    // Applied to points only, so each radius has to be multiplied by s separately. With the
    // badge's values s = 0.8, ox = 3.5 and oy = 3, the tip at (25, 6) lands on (23.5, 7.8).
    auto P = [&](float x, float y) { return Vec2{ox + x * s, oy + y * s}; };
    pb.part();
    pb.polygon({P(7, 22), P(21, 8), P(25, 6), P(23, 10), P(9, 24)}, blade, S::Bevel, 1);
    pb.part();
    pb.polygon({P(5, 18), P(8, 17), P(14, 23), P(13, 26)}, hilt, S::Bevel);
    pb.part();
    pb.capsule(P(9, 23), 1.3f * s, P(5, 27), 1.3f * s, grip);
    pb.circle(P(4.5f, 27.5f).x, P(4.5f, 27.5f).y, 1.8f * s, hilt);
}

// Stacks spikes (enemy only), rim, inner disc and symbol, in that order, so each layer covers the
// one before. The symbol picks the inner colour; enemy swaps the gold rim for dark steel and uses
// smaller discs, which leaves room for the spikes.
Image badge(Symbol sym, bool enemy) {
    PaintBuffer pb(32, 32);
    const Hue face = sym == Symbol::Sword   ? Hue::Red
                     : sym == Symbol::Heart ? Hue::Green
                     : sym == Symbol::Up    ? Hue::Orange
                                            : Hue::Purple;
    const int rim = pb.material(enemy ? Hue::DarkSteel : Hue::Gold);
    // An enemy badge does not use the symbol's own colour. It gets one of two fixed tones, chosen
    // by whether the red channel of the third shade in that colour's ramp is above 150.
    const int inner =
        pb.material(enemy ? Palette::make(Palette::ramp(face)[2].r > 150 ? 350 : 280, 0.45f, 0.30f)
                          : Palette::ramp(face));
    pb.part();
    if (enemy) {
        // Spiked rim for the enemy's roulette.
        for (int i = 0; i < 8; ++i) {
            static const float cx[8] = {16, 27, 31, 27, 16, 5, 1, 5}, cy[8] = {1, 5, 16, 27, 31, 27, 16, 5};
            // Each spike has its tip on the outer circle and its base at 0.6 of that distance, 3
            // pixels to either side. The top one goes from (13, 7) over (16, 1) to (19, 7); its
            // base is 9 from the centre, so the rim disc of radius 12.5 hides it.
            pb.polygon({{16 + (cx[i] - 16) * 0.6f - 3, 16 + (cy[i] - 16) * 0.6f},
                        {cx[i], cy[i]},
                        {16 + (cx[i] - 16) * 0.6f + 3, 16 + (cy[i] - 16) * 0.6f}},
                       rim, S::Flat);
        }
    }
    pb.circle(16, 16, enemy ? 12.5f : 14, rim, S::Round);
    pb.part();
    pb.circle(16, 16, enemy ? 10.5f : 11.5f, inner, S::Round);
    const int white = pb.material(Hue::White);
    switch (sym) {
    case Symbol::Sword:
        sword(pb, pb.material(Hue::Steel), pb.material(Hue::Gold), pb.material(Hue::Leather), 0.8f, 3.5f, 3);
        break;
    case Symbol::Heart: {
        // The heart is two circles and a triangle in one part, so they read as a single shape. The
        // white cross has to come after them.
        const int h = pb.material(enemy ? Hue::Slime : Hue::Pink);
        pb.part();
        pb.circle(12.5f, 13.5f, 4.2f, h);
        pb.circle(19.5f, 13.5f, 4.2f, h);
        pb.polygon({{8.5f, 15}, {23.5f, 15}, {16, 24}}, h, S::Flat);
        pb.part(false);
        pb.rect(15, 12, 2, 7, white, S::Flat, 2);
        pb.rect(12.5f, 14.5f, 7, 2, white, S::Flat, 2);
        break;
    }
    case Symbol::Up:
    case Symbol::Down: {
        const bool up = sym == Symbol::Up;
        const int a = pb.material(up ? Hue::Yellow : Hue::Sky);
        pb.part();
        // One outline serves both arrows: for Down each y is mirrored to 32 - y, so the tip moves
        // from 6 to 26.
        auto Y = [up](float y) { return up ? y : 32 - y; };
        pb.polygon({{16, Y(6)}, {25, Y(16)}, {20, Y(16)}, {20, Y(25)}, {12, Y(25)}, {12, Y(16)}, {7, Y(16)}},
                   a, S::Bevel);
        break;
    }
    }
    Image img = pb.render(1, true);
    // A glint on the rim.
    img.set(9, 6, hex(0xffffff));
    // Written straight into the finished picture, since the buffer has already been rendered.
    img.set(8, 7, withAlpha(hex(0xffffff), 160));
    return img;
}

// Draws the icon for number n, counted from 1. The part opened before the switch is the one a
// case's first shapes go into; each further pb.part() begins the next layer, so the order of the
// calls decides what lies on top.
Image item(int n) {
    PaintBuffer pb(32, 32);
    auto M = [&pb](Hue h) { return pb.material(h); };
    const int white = pb.material(Hue::White);
    pb.part();
    switch (n) {
    case 1:
    case 2:
    case 3:
    case 4: { // potions
        // Four potions share one drawing and differ in the colour of the liquid; the fourth is
        // also filled higher and has an extra bright dot.
        const Hue liquid = n == 1 ? Hue::Red : n == 2 ? Hue::Blue : n == 3 ? Hue::Green : Hue::Gold;
        const int glass = pb.material(Palette::make(200, 0.3f, 0.82f));
        pb.circle(16, 20, 9, glass);
        pb.rect(13, 6, 6, 8, glass, S::Bevel);
        pb.part();
        pb.circle(16, 21, 7.5f, M(liquid));
        // Cuts the top off the round liquid so that it has a level surface, at y = 17, or at y =
        // 15 for the fourth potion. This has to happen before the next part is opened for the
        // stopper.
        pb.cutPolygon({{0, 0}, {32, 0}, {32, n == 4 ? 15.0f : 17.0f}, {0, n == 4 ? 15.0f : 17.0f}});
        pb.part();
        pb.rect(12, 3, 8, 4, M(Hue::Wood), S::Bevel);
        pb.part(false, false);
        pb.rect(11, 16, 2, 5, white, S::Flat, 2);
        if (n == 4) pb.dot(20, 20, white, 3);
        break;
    }
    case 5:
        sword(pb, M(Hue::Steel), M(Hue::Bronze), M(Hue::Leather));
        break;
    case 6:
        pb.polygon({{5, 5}, {27, 5}, {27, 17}, {16, 29}, {5, 17}}, M(Hue::Blue), S::Bevel);
        pb.part();
        pb.polygon({{14, 7}, {18, 7}, {18, 25}, {14, 25}}, M(Hue::Gold), S::Flat, 1);
        pb.polygon({{7, 12}, {25, 12}, {25, 16}, {7, 16}}, M(Hue::Gold), S::Flat, 1);
        break;
    case 7:
        pb.ellipse(16, 17, 12, 11, M(Hue::Steel));
        // Keeps just the dome above y = 20; the brim drawn next starts at y = 19 and covers the
        // cut edge.
        pb.cutPolygon({{0, 20}, {32, 20}, {32, 32}, {0, 32}});
        pb.part();
        pb.rect(4, 19, 24, 5, M(Hue::Steel), S::Bevel);
        pb.part();
        pb.capsule({16, 6}, 1.5f, {24, 2}, 1, M(Hue::Red));
        break;
    case 8:
        pb.polygon({{6, 6},
                    {12, 4},
                    {16, 7},
                    {20, 4},
                    {26, 6},
                    {28, 14},
                    {24, 16},
                    {24, 28},
                    {8, 28},
                    {8, 16},
                    {4, 14}},
                   M(Hue::Steel), S::Bevel);
        pb.part(false);
        pb.line({16, 8}, {16, 27}, M(Hue::DarkSteel), 1);
        pb.line({8, 20}, {24, 20}, M(Hue::Gold), 3);
        break;
    case 9:
        pb.circle(16, 19, 8, M(Hue::Gold));
        // Punches the hole that turns the disc into a ring. It comes before the stone gets its own
        // part.
        pb.cutEllipse(16, 19, 5, 5);
        pb.part();
        pb.polygon({{16, 6}, {21, 11}, {16, 15}, {11, 11}}, M(Hue::GemBlue), S::Bevel, 1);
        break;
    case 10:
        pb.part(false);
        pb.line({8, 4}, {16, 16}, M(Hue::Gold), 3);
        pb.line({24, 4}, {16, 16}, M(Hue::Gold), 2);
        pb.part();
        pb.circle(16, 21, 7, M(Hue::Gold));
        pb.part();
        pb.circle(16, 21, 4.5f, M(Hue::GemRed), S::Round, 1);
        break;
    case 11:
    case 12:
    case 13: {
        // The three gems differ in colour alone. The lines use the same material in lighter or
        // darker shades to suggest facets.
        const Hue g = n == 11 ? Hue::GemRed : n == 12 ? Hue::GemBlue : Hue::GemGreen;
        pb.polygon({{9, 8}, {23, 8}, {28, 14}, {16, 28}, {4, 14}}, M(g), S::Bevel);
        pb.part(false);
        pb.line({4, 14}, {28, 14}, M(g), 4);
        pb.line({12, 8}, {16, 27}, M(g), 1);
        pb.line({20, 8}, {16, 27}, M(g), 3);
        break;
    }
    case 14:
        // Each coin is a part of its own so that it stays distinct from the one below. The centres
        // step up and to the right: (12, 24), (16, 19), (20, 14).
        for (int i = 0; i < 3; ++i) {
            pb.part();
            pb.ellipse(12.0f + i * 4, 24.0f - i * 5, 8, 4, M(Hue::Gold));
        }
        pb.part();
        pb.circle(20, 10, 7, M(Hue::Gold));
        pb.part(false);
        pb.rect(19, 6, 2, 8, M(Hue::Bronze), S::Flat, 1);
        break;
    case 15:
        pb.circle(10, 10, 6, M(Hue::Gold));
        pb.cutEllipse(10, 10, 2.5f, 2.5f);
        pb.part();
        pb.capsule({14, 14}, 2, {26, 26}, 2, M(Hue::Gold));
        pb.rect(20, 24, 3, 5, M(Hue::Gold), S::Bevel);
        pb.rect(24, 20, 5, 3, M(Hue::Gold), S::Bevel);
        break;
    case 16:
        pb.rect(8, 6, 16, 20, M(Hue::Cream), S::Vertical);
        pb.part();
        pb.capsule({6, 6}, 2.5f, {26, 6}, 2.5f, M(Hue::Sand));
        pb.capsule({6, 26}, 2.5f, {26, 26}, 2.5f, M(Hue::Sand));
        pb.part(false);
        // Four lines of writing at y = 11, 14, 17 and 20.
        for (int i = 0; i < 4; ++i)
            pb.line({11, 11.0f + i * 3}, {21, 11.0f + i * 3}, M(Hue::Brown), 1);
        pb.circle(16, 26, 2.5f, M(Hue::Red), S::Flat, 2);
        break;
    case 17:
        pb.polygon({{6, 6}, {24, 4}, {26, 26}, {8, 28}}, M(Hue::Purple), S::Bevel);
        pb.part();
        pb.polygon({{24, 4}, {27, 6}, {28, 27}, {26, 26}}, M(Hue::Cream), S::Flat);
        pb.part(false);
        pb.circle(16, 16, 4, M(Hue::Gold), S::Flat, 2);
        pb.cutEllipse(16, 16, 2, 2);
        break;
    case 18:
        pb.circle(15, 19, 10, M(Hue::Black));
        pb.part();
        pb.rect(13, 6, 5, 4, M(Hue::Grey), S::Bevel);
        pb.part();
        pb.capsule({17, 6}, 1, {23, 2}, 0.8f, M(Hue::Cream));
        pb.part(false);
        pb.circle(24, 2, 1.5f, M(Hue::Fire), S::Flat, 3);
        pb.circle(11, 15, 2, white, S::Flat, 2);
        break;
    case 19:
        pb.circle(16, 18, 10, M(Hue::Red));
        pb.part();
        pb.capsule({16, 8}, 1, {17, 3}, 1, M(Hue::Wood));
        pb.ellipse(21, 5, 4, 2, M(Hue::Green));
        break;
    case 20:
        pb.capsule({9, 24}, 2, {5, 28}, 2, M(Hue::Bone));
        pb.circle(4, 29, 2, M(Hue::Bone));
        pb.part();
        pb.ellipse(17, 14, 11, 9, M(Hue::Maroon));
        pb.part(false);
        pb.ellipse(17, 13, 7, 5, M(Hue::Crimson), S::Flat, 2);
        break;
    case 21:
        // The stem goes first because the cap, cut flat at y = 16, has to cover its upper end.
        pb.capsule({16, 18}, 3.5f, {16, 28}, 4, M(Hue::Cream));
        pb.part();
        pb.ellipse(16, 14, 12, 8, M(Hue::Red));
        pb.cutPolygon({{0, 16}, {32, 16}, {32, 32}, {0, 32}});
        pb.part(false);
        pb.circle(11, 10, 2, white, S::Flat, 3);
        pb.circle(19, 8, 1.5f, white, S::Flat, 3);
        break;
    case 22:
        pb.capsule({6, 27}, 0.8f, {24, 6}, 1, M(Hue::White), S::Flat);
        pb.part();
        pb.polygon({{24, 4}, {28, 6}, {14, 24}, {8, 24}, {10, 18}}, M(Hue::Sky), S::Bevel);
        pb.part(false);
        pb.line({25, 5}, {8, 25}, M(Hue::White), 3);
        break;
    case 23:
        pb.capsule({8, 28}, 1.8f, {22, 8}, 1.8f, M(Hue::Wood));
        pb.part();
        pb.circle(23, 7, 5, M(Hue::GemPurple), S::Round, 1);
        break;
    case 24:
        pb.capsule({8, 4}, 1.5f, {20, 14}, 2, M(Hue::Wood));
        pb.capsule({20, 14}, 2, {24, 28}, 1.5f, M(Hue::Wood));
        pb.part(false);
        pb.line({8, 4}, {24, 28}, white, 3);
        break;
    case 25:
        pb.polygon({{10, 4}, {18, 4}, {18, 20}, {27, 22}, {27, 28}, {8, 28}}, M(Hue::Leather), S::Bevel);
        pb.part(false);
        pb.rect(10, 6, 8, 2, M(Hue::Gold), S::Flat, 1);
        break;
    case 26:
        pb.polygon({{4, 24}, {4, 8}, {10, 16}, {16, 6}, {22, 16}, {28, 8}, {28, 24}}, M(Hue::Gold), S::Bevel);
        pb.part();
        pb.circle(16, 20, 2.5f, M(Hue::GemRed), S::Round, 1);
        break;
    case 27: {
        std::vector<Vec2> star;
        for (int i = 0; i < 10; ++i) {
            // Cosines and sines in steps of 36 degrees, starting straight up and going clockwise
            // on screen. Even points lie 13 from the centre (16, 17) and odd ones 5.5, so the
            // first tip is at (16, 4).
            static const float c[10] = {0, 0.588f,  0.951f,  0.951f,  0.588f,
                                        0, -0.588f, -0.951f, -0.951f, -0.588f};
            static const float sn[10] = {-1, -0.809f, -0.309f, 0.309f,  0.809f,
                                         1,  0.809f,  0.309f,  -0.309f, -0.809f};
            const float r = i % 2 ? 5.5f : 13;
            star.push_back({16 + c[i] * r, 17 + sn[i] * r});
        }
        pb.polygon(star, M(Hue::Yellow), S::Bevel);
        break;
    }
    case 28:
        pb.circle(11.5f, 12, 6, M(Hue::GemRed));
        pb.circle(20.5f, 12, 6, M(Hue::GemRed));
        pb.polygon({{5.5f, 14}, {26.5f, 14}, {16, 28}}, M(Hue::GemRed), S::Bevel);
        pb.part(false);
        pb.circle(10, 10, 2, white, S::Flat, 3);
        break;
    case 29:
        pb.rect(7, 3, 18, 3, M(Hue::Wood), S::Bevel);
        pb.rect(7, 26, 18, 3, M(Hue::Wood), S::Bevel);
        pb.part();
        pb.polygon({{9, 6}, {23, 6}, {17, 16}, {23, 26}, {9, 26}, {15, 16}},
                   pb.material(Palette::make(200, 0.3f, 0.82f)));
        pb.part(false);
        pb.polygon({{11, 25}, {21, 25}, {16, 20}}, M(Hue::Sand), S::Flat, 2);
        break;
    case 30:
    // Sharing the last case with default means a number without a drawing of its own still yields
    // a picture: the chest.
    default:
        pb.rect(4, 14, 24, 14, M(Hue::Wood), S::Bevel);
        pb.part();
        pb.ellipse(16, 14, 12, 7, M(Hue::Wood));
        // Leaves the upper half of the ellipse as a rounded lid; the gold strip at y = 13 to 15
        // covers the joint with the box.
        pb.cutPolygon({{0, 14}, {32, 14}, {32, 32}, {0, 32}});
        pb.part(false);
        pb.rect(4, 13, 24, 2, M(Hue::Gold), S::Flat, 1);
        pb.rect(14, 12, 4, 6, M(Hue::Gold), S::Flat, 2);
        break;
    }
    return pb.render(1, true);
}

} // namespace

// The attack icon list must hold at least eight names: first sword, heart, up and down for the
// player, then the same four for the enemy. Index 6, for example, gives 6 % 4 = 2, the up arrow,
// in enemy style.
PictureSet IconGenerator::generateAll() {
    PictureSet out;
    const auto& names = ContentManifest::attackIcons();
    const Symbol syms[4] = {Symbol::Sword, Symbol::Heart, Symbol::Up, Symbol::Down};
    for (int i = 0; i < 8; ++i)
        out.emplace_back(names[i], badge(syms[i % 4], i >= 4));
    // Item numbers start at 1, not 0, and the same n selects both the name and the drawing.
    for (int n = 1; n <= ContentManifest::kItemIcons; ++n)
        out.emplace_back(ContentManifest::itemIcon(n), item(n));
    return out;
}

} // namespace content

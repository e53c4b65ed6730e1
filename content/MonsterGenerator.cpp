/*
 * Paints monster pictures out of simple shapes, 64 pixels square for regular monsters and 96 for
 * bosses. An index is split into a family and a tier, those choose three colours, and the colours
 * become material numbers on a fresh PaintBuffer. One drawing function per family then places its
 * shapes in a 64-unit square with y growing downwards, adding extras by tier. Parts go in from
 * back to front, so moving a block of calls can change what covers what. The buffer is rendered to
 * an Image at the end, and bosses gain a coloured rim around it.
 */
#include "content/MonsterGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "content/ContentManifest.h"
#include "content/PaintBuffer.h"
#include "content/Rng.h"

namespace content {

namespace {

using S = Shading;

// The order matters: the values 0 to 11 are both the row numbers in lookOf and the result of index
// % 12 in paint. Inserting or swapping a name without moving the matching table row pairs families
// with the wrong colours and changes which monster an index stands for.
enum Family { Slime, Bat, Beast, Mushroom, Skeleton, Ghost, Golem, Insect, Plant, Wisp, Dragon, Goblin };

struct Look {
    // eye feeds two materials in mats, eye and glow, and for bosses it also picks the rim colour
    // in paint.
    Hue body, accent, eye;
    bool ornate = false; // bosses: crowns, gold, spikes
};

// Body, accent and eye colours per family and tier (tier 4 = boss).
Look lookOf(int family, int tier) {
    // Rows follow the Family order and columns are the tiers 0 to 4. Nothing is range-checked, so
    // the caller must pass a family below 12 and a tier below 5. Row 3, column 2, for example, is
    // a mushroom with a purple cap, slime-coloured accents and black eyes.
    static const Look looks[12][5] = {
        {{Hue::Slime, Hue::Green, Hue::Black},
         {Hue::Sky, Hue::Blue, Hue::Black},
         {Hue::Violet, Hue::Purple, Hue::Black},
         {Hue::Lava, Hue::Fire, Hue::Black},
         {Hue::Sky, Hue::Gold, Hue::Black}},
        {{Hue::Brown, Hue::Leather, Hue::GemRed},
         {Hue::Purple, Hue::Violet, Hue::Yellow},
         {Hue::Black, Hue::Crimson, Hue::GemRed},
         {Hue::Ice, Hue::Sky, Hue::GemBlue},
         {Hue::Shadow, Hue::Crimson, Hue::Gold}},
        {{Hue::Grey, Hue::Cream, Hue::Yellow},
         {Hue::Brown, Hue::Bone, Hue::GemRed},
         {Hue::White, Hue::Black, Hue::GemBlue},
         {Hue::Fire, Hue::Lava, Hue::Yellow},
         {Hue::Shadow, Hue::Crimson, Hue::GemRed}},
        {{Hue::Red, Hue::Cream, Hue::Black},
         {Hue::Blue, Hue::Sky, Hue::Black},
         {Hue::Purple, Hue::Slime, Hue::Black},
         {Hue::Gold, Hue::Cream, Hue::Black},
         {Hue::Crimson, Hue::Gold, Hue::Black}},
        {{Hue::Bone, Hue::Leather, Hue::GemRed},
         {Hue::Bone, Hue::Bronze, Hue::GemGreen},
         {Hue::Bone, Hue::Purple, Hue::GemPurple},
         {Hue::Bone, Hue::DarkSteel, Hue::GemBlue},
         {Hue::Bone, Hue::Violet, Hue::GemGreen}},
        {{Hue::White, Hue::Sky, Hue::Black},
         {Hue::Ice, Hue::Blue, Hue::GemBlue},
         {Hue::Violet, Hue::Purple, Hue::Yellow},
         {Hue::Teal, Hue::Gold, Hue::Yellow},
         {Hue::Night, Hue::Violet, Hue::GemRed}},
        {{Hue::Stone, Hue::Moss, Hue::Yellow},
         {Hue::Moss, Hue::Forest, Hue::GemGreen},
         {Hue::Steel, Hue::DarkSteel, Hue::GemRed},
         {Hue::Ice, Hue::GemPurple, Hue::GemPurple},
         {Hue::Sand, Hue::Gold, Hue::GemBlue}},
        {{Hue::Green, Hue::Olive, Hue::GemRed},
         {Hue::Yellow, Hue::Black, Hue::Black},
         {Hue::Black, Hue::Crimson, Hue::GemRed},
         {Hue::Sand, Hue::Brown, Hue::Black},
         {Hue::Purple, Hue::Gold, Hue::GemGreen}},
        {{Hue::Green, Hue::Pink, Hue::Yellow},
         {Hue::Forest, Hue::Orange, Hue::Yellow},
         {Hue::Olive, Hue::Yellow, Hue::GemRed},
         {Hue::Forest, Hue::Crimson, Hue::GemPurple},
         {Hue::DarkWood, Hue::Pink, Hue::Gold}},
        {{Hue::Fire, Hue::Yellow, Hue::Black},
         {Hue::Ice, Hue::White, Hue::Navy},
         {Hue::Slime, Hue::White, Hue::Forest},
         {Hue::Yellow, Hue::White, Hue::Brown},
         {Hue::Violet, Hue::Pink, Hue::White}},
        {{Hue::Green, Hue::Olive, Hue::Yellow},
         {Hue::Red, Hue::Maroon, Hue::Yellow},
         {Hue::Blue, Hue::Navy, Hue::Yellow},
         {Hue::Black, Hue::Purple, Hue::GemRed},
         {Hue::Crimson, Hue::Maroon, Hue::Yellow}},
        {{Hue::SkinGreen, Hue::Leather, Hue::Yellow},
         {Hue::Red, Hue::Black, Hue::Yellow},
         {Hue::Olive, Hue::DarkSteel, Hue::GemRed},
         {Hue::Brown, Hue::Cream, Hue::Yellow},
         {Hue::SkinGreen, Hue::Gold, Hue::GemRed}},
    };
    return looks[family][tier];
}

// Material numbers handed out by one PaintBuffer. They belong with that buffer, so paint fills a
// new set for each picture.
struct M {
    int body, accent, eye, white, ink, gold, metal, bone, mouth, glow;
};

// Registers the ten shared materials before any shape is placed; drawers add further ones on the
// spot where a tier needs them. body, accent, eye and glow vary with the look. The other six are
// the same for all monsters, so editing ink or bone here reaches every drawer that uses it.
M mats(PaintBuffer& pb, const Look& l) {
    M m{};
    m.body = pb.material(l.body);
    m.accent = pb.material(l.accent);
    m.eye = pb.material(l.eye, false);
    m.white = pb.material(Hue::EyeWhite, false);
    m.ink = pb.material(Palette::make(255, 0.35f, 0.10f), false);
    m.gold = pb.material(Hue::Gold);
    m.metal = pb.material(Hue::Steel);
    m.bone = pb.material(Hue::Bone);
    m.mouth = pb.material(Hue::Crimson, false);
    m.glow = pb.material(Palette::ramp(l.eye), false);
    return m;
}

// A big shiny cartoon eye; the pupil looks left.
void cuteEye(PaintBuffer& pb, const M& m, float x, float y, float r) {
    pb.part(false, false);
    pb.ellipse(x, y, r, r * 1.2f, m.white, S::Flat, 1);
    // The pupil's left edge is at x - 0.9r, so the shift to the left still keeps it inside the
    // white, which ends at x - r.
    pb.ellipse(x - r * 0.3f, y + r * 0.1f, r * 0.6f, r * 0.85f, m.ink, S::Flat, 1);
    // The floor of 0.6 keeps the highlight from vanishing on tiny eyes. It takes effect below r of
    // about 2.14; the eyes drawn here start at 2.4, which gives 0.67.
    pb.circle(x - r * 0.55f, y - r * 0.4f, std::max(0.6f, r * 0.28f), m.white, S::Flat, 2);
}

// A small glowing eye (undead, beasts).
void glowEye(PaintBuffer& pb, const M& m, float x, float y, float r) {
    pb.part(false, false);
    pb.ellipse(x, y, r * 1.3f, r, m.glow, S::Flat, 2);
    pb.dot(x - r * 0.4f, y - r * 0.3f, m.white, 3);
}

// x is the centre, y the base line and w half the width, so the base runs from x - w to x + w and
// the three points rise above y, the middle one tallest at 1.1w. The slime boss passes 32, 29 and
// 9: base from 23 to 41, tip at 29 - 9.9 = 19.1. Drawers that use it call it last, so that it sits
// over the head.
void crown(PaintBuffer& pb, const M& m, float x, float y, float w) {
    pb.part();
    pb.polygon({{x - w, y},
                {x - w, y - w * 0.9f},
                {x - w * 0.5f, y - w * 0.45f},
                {x, y - w * 1.1f},
                {x + w * 0.5f, y - w * 0.45f},
                {x + w, y - w * 0.9f},
                {x + w, y}},
               m.gold, S::Bevel);
    pb.part(false);
    pb.circle(x, y - w * 0.3f, w * 0.22f, m.mouth, S::Flat, 2);
}

// A dome, a flared skirt and a flat puddle share one part and one material, so they read as a
// single blob. The dome spans y 27 to 61, and the extras are placed against its top: the crown's
// base at 29 sinks two units into it. A boss has tier 4 and so takes none of the tier extras.
void slime(PaintBuffer& pb, const M& m, int tier, bool boss) {
    pb.part();
    pb.ellipse(32, 44, 22, 17, m.body, S::Round, 0);
    pb.polygon({{10, 46}, {54, 46}, {56, 58}, {8, 58}}, m.body, S::Flat, -1);
    pb.ellipse(32, 57, 24, 3.5f, m.body, S::Flat, -1);
    // Shine on the upper left.
    pb.part(false, false);
    pb.ellipse(22, 35, 5, 3, m.white, S::Flat, 2);
    pb.dot(29, 32, m.white, 3);
    cuteEye(pb, m, 22, 44, 3.6f);
    cuteEye(pb, m, 36, 44, 3.6f);
    pb.part(false, false);
    pb.line({26, 51}, {29, 53}, m.ink, 1);
    pb.line({29, 53}, {32, 51}, m.ink, 1);
    if (tier == 0) {
        pb.ellipse(17, 50, 2.5f, 1.2f, pb.material(Hue::Pink, false), S::Flat, 2);
        pb.ellipse(40, 50, 2.5f, 1.2f, pb.material(Hue::Pink, false), S::Flat, 2);
    }
    if (tier == 1) { // a droplet on its head
        pb.part();
        pb.polygon({{32, 20}, {28, 28}, {36, 28}}, m.body, S::Flat, 1);
        // The circle spans y 24 to 32 and overlaps the dome's top at 27, so the droplet does not
        // float. The triangle above it supplies the tip at y 20.
        pb.circle(32, 28, 4, m.body, S::Round, 1);
    }
    if (tier == 2) {
        pb.part();
        pb.polygon({{20, 33}, {17, 20}, {26, 30}}, m.bone, S::Bevel);
        pb.polygon({{44, 33}, {47, 20}, {38, 30}}, m.bone, S::Bevel);
    }
    if (tier == 3) {
        pb.part(false);
        for (int i = 0; i < 5; ++i)
            pb.circle(16.0f + i * 8, 54, 1.5f, m.accent, S::Flat, 2);
    }
    if (boss) crown(pb, m, 32, 29, 9);
}

// The wings mirror each other about x = 32: a point at x on one side sits at 64 - x on the other,
// as with 4 and 60. A change to one outline needs the mirrored change in the other. The eyes at 27
// and 35 are centred on 31, one unit off the axis, which turns the face slightly left.
void bat(PaintBuffer& pb, const M& m, int tier, bool boss) {
    pb.part();
    // Wings spread, membranes with scalloped edges.
    pb.polygon({{28, 30}, {4, 16}, {2, 36}, {8, 32}, {12, 42}, {18, 36}, {24, 44}}, m.accent, S::Bevel);
    pb.polygon({{36, 30}, {60, 16}, {62, 36}, {56, 32}, {52, 42}, {46, 36}, {40, 44}}, m.accent, S::Bevel,
               -1);
    pb.part(false);
    pb.line({28, 30}, {4, 17}, m.body, 1);
    pb.line({36, 30}, {60, 17}, m.body, 1);
    pb.part();
    pb.ellipse(32, 36, 10, 11, m.body, S::Round);
    pb.part();
    pb.polygon({{24, 30}, {22, 16}, {30, 26}}, m.body, S::Bevel);
    pb.polygon({{40, 30}, {42, 16}, {34, 26}}, m.body, S::Bevel);
    glowEye(pb, m, 27, 34, 2);
    glowEye(pb, m, 35, 34, 2);
    pb.part(false, false);
    pb.polygon({{27, 40}, {30, 44}, {31, 40}}, m.white, S::Flat, 3);
    pb.polygon({{33, 40}, {34, 44}, {37, 40}}, m.white, S::Flat, 3);
    pb.part();
    pb.capsule({28, 46}, 1.5f, {27, 52}, 1, m.body);
    pb.capsule({36, 46}, 1.5f, {37, 52}, 1, m.body);
    if (tier >= 2 || boss) {
        pb.part();
        pb.polygon({{32, 22}, {29, 26}, {35, 26}}, boss ? m.gold : m.bone, S::Flat);
    }
    if (boss) crown(pb, m, 32, 26, 6);
}

// The far legs go in before the body and the near legs after it, so the body hides the tops of one
// pair while the other pair overlaps it. The shapes at the end tell the tiers apart: none for 0,
// then a tusk, stripes or a mane. A boss gets the tusk plus a gold band with spikes.
void beast(PaintBuffer& pb, const M& m, int tier, bool boss) {
    // A four-legged beast in profile, head on the left.
    pb.part();
    pb.capsule({44, 38}, 6, {58, 24}, 2, m.body); // tail
    pb.part();
    pb.capsule({44, 46}, 3, {46, 58}, 2.5f, m.body, S::Cylinder, -1);
    pb.capsule({24, 46}, 3, {22, 58}, 2.5f, m.body, S::Cylinder, -1);
    pb.part();
    pb.ellipse(36, 40, 16, 10, m.body, S::Round);
    pb.part();
    pb.capsule({40, 46}, 3.5f, {40, 58}, 3, m.body);
    pb.capsule({28, 46}, 3.5f, {27, 58}, 3, m.body);
    pb.part();
    pb.ellipse(18, 32, 10, 9, m.body, S::Round);
    pb.polygon({{12, 30}, {2, 36}, {4, 40}, {14, 40}}, m.body, S::Bevel);
    pb.part();
    pb.polygon({{18, 25}, {20, 14}, {25, 26}}, m.body, S::Bevel);
    pb.polygon({{12, 26}, {12, 16}, {17, 25}}, m.body, S::Bevel, -1);
    pb.part(false);
    pb.ellipse(30, 46, 10, 4, m.accent, S::Flat, 0); // pale belly
    pb.dot(2, 36, m.ink, 1);
    pb.dot(3, 36, m.ink, 1);
    glowEye(pb, m, 13, 31, 1.6f);
    pb.part(false, false);
    pb.line({4, 40}, {12, 40}, m.ink, 1);
    pb.polygon({{6, 40}, {7, 43}, {8, 40}}, m.white, S::Flat, 3);
    if (tier == 1 || boss) { // tusks
        pb.part();
        pb.capsule({7, 40}, 1.2f, {4, 33}, 0.7f, m.bone);
    }
    if (tier == 2) { // stripes
        pb.part(false);
        for (int i = 0; i < 4; ++i)
            pb.line({30.0f + i * 5, 31}, {28.0f + i * 5, 38}, m.accent, 1);
    }
    if (tier == 3) { // flame mane
        pb.part();
        // i % 2 makes the tips alternate between y 20 and 17. Flames are 6 wide but start only 5
        // apart, so neighbouring bases overlap by one unit and leave no gap.
        for (int i = 0; i < 4; ++i)
            pb.polygon({{20.0f + i * 5, 32}, {23.0f + i * 5, 20.0f - (i % 2) * 3}, {26.0f + i * 5, 32}},
                       m.accent, S::Flat, 1);
    }
    if (boss) {
        pb.part();
        pb.rect(28, 32, 16, 4, m.gold, S::Bevel);
        pb.part();
        for (int i = 0; i < 3; ++i)
            pb.polygon({{30.0f + i * 5, 32}, {32.0f + i * 5, 26}, {34.0f + i * 5, 32}}, m.gold, S::Flat, 1);
    }
}

void mushroom(PaintBuffer& pb, const M& m, int tier, bool boss) {
    pb.part();
    pb.capsule({32, 46}, 9, {32, 56}, 10, m.accent, S::Cylinder);
    pb.part();
    pb.capsule({22, 48}, 2, {17, 54}, 1.5f, m.accent);
    pb.capsule({42, 48}, 2, {47, 54}, 1.5f, m.accent);
    pb.part();
    pb.ellipse(32, 34, 24, 14, m.body, S::Round);
    // The cap's ellipse spans y 20 to 48; cutting from 40 downwards leaves a dome with a straight
    // lower edge. The flat ellipse that follows is centred on y 40 and covers that edge with the
    // underside of the cap.
    pb.cutPolygon({{0, 40}, {64, 40}, {64, 64}, {0, 64}});
    pb.part();
    pb.ellipse(32, 40, 22, 3, m.accent, S::Flat, -1);
    pb.part(false, false);
    const int spot = pb.material(tier == 3 ? Hue::White : Hue::Cream, false);
    // The first entry has to name std::tuple so that the element type of the list can be deduced;
    // the plain braces after it are converted to that type. Its values must stay float literals,
    // or the type changes for all of them.
    for (auto [x, y, r] :
         {std::tuple{22.0f, 27.0f, 3.5f}, {36.0f, 24.0f, 2.5f}, {44.0f, 32.0f, 3.0f}, {15.0f, 35.0f, 2.0f}})
        pb.circle(x, y, r, spot, S::Flat, 3);
    cuteEye(pb, m, 27, 48, 2.4f);
    cuteEye(pb, m, 36, 48, 2.4f);
    pb.part(false, false);
    pb.line({30, 53}, {33, 53}, m.ink, 1);
    if (tier == 2) {
        pb.part(false, false);
        for (int i = 0; i < 4; ++i)
            pb.circle(14.0f + i * 12, 18.0f + (i % 2) * 4, 1.5f, pb.material(Hue::Slime, false), S::Flat, 3);
    }
    if (boss) crown(pb, m, 32, 21, 7);
}

// tier works as a costume: 0 is bare bones with a steel sword, 1 has a bronze sword and helmet, 2
// a staff, robe and hood, 3 a steel sword, chest armour and plumed helmet. paint passes bosses in
// with tier 2 or 3 instead of 4, and the boss flag gives them staff and robe either way.
void skeleton(PaintBuffer& pb, const M& m, int tier, bool boss) {
    // Weapon behind, ribcage, skull.
    pb.part();
    if (tier == 2 || boss) {
        pb.capsule({14, 58}, 1.5f, {12, 12}, 1.5f, pb.material(Hue::DarkWood));
        pb.part();
        pb.circle(12, 11, 4, pb.material(Hue::GemGreen), S::Round, 1);
    } else {
        pb.polygon({{10, 48}, {6, 18}, {9, 14}, {13, 46}}, tier == 1 ? pb.material(Hue::Bronze) : m.metal,
                   S::Bevel, 1);
        pb.rect(6, 46, 10, 2.5f, m.accent, S::Flat);
    }
    // The robe replaces the legs, pelvis, spine and ribs, which are painted only in the other
    // branch. The chest armour sits in that branch too, so a boss with tier 3 does not get it.
    if (tier == 2 || boss) {
        pb.part();
        pb.polygon({{22, 30}, {42, 30}, {48, 60}, {16, 60}}, m.accent, S::Bevel);
    } else {
        pb.part();
        pb.capsule({28, 44}, 1.8f, {26, 58}, 1.5f, m.bone);
        pb.capsule({36, 44}, 1.8f, {38, 58}, 1.5f, m.bone);
        pb.part();
        pb.ellipse(32, 44, 6, 3, m.bone, S::Round);
        pb.part();
        pb.capsule({32, 28}, 1.5f, {32, 44}, 1.5f, m.bone);
        // The ribs narrow downwards: half widths 8, 7 and 6 at y 31, 35 and 39.
        for (int i = 0; i < 3; ++i)
            pb.ellipse(32, 31.0f + i * 4, 8 - i, 1.5f, m.bone, S::Flat);
        if (tier == 3) {
            pb.part();
            pb.polygon({{22, 28}, {42, 28}, {40, 42}, {24, 42}}, m.accent, S::Bevel);
        }
    }
    pb.part();
    // The left arm ends at (15, 40), beside the staff or blade, and is painted after the weapon so
    // that the hand lies over it.
    pb.capsule({25, 30}, 1.6f, {15, 40}, 1.4f, m.bone);
    pb.capsule({39, 30}, 1.6f, {42, 42}, 1.4f, m.bone);
    pb.part();
    pb.circle(30, 20, 9, m.bone, S::Round);
    pb.rect(25, 24, 9, 6, m.bone, S::Bevel);
    pb.part(false, false);
    pb.ellipse(26, 20, 2.5f, 3, m.ink, S::Flat, 1);
    pb.ellipse(33, 20, 2.5f, 3, m.ink, S::Flat, 1);
    pb.dot(26, 20, m.glow, 3);
    pb.dot(33, 20, m.glow, 3);
    for (int x = 26; x <= 33; x += 2)
        pb.line({static_cast<float>(x), 26}, {static_cast<float>(x), 29}, m.ink, 1);
    if (tier == 1) {
        pb.part();
        pb.ellipse(30, 15, 10, 6, pb.material(Hue::Bronze), S::Round);
        // The ellipse spans y 9 to 21 and the cut keeps what lies above 16, leaving a dome with a
        // straight rim just over the eye sockets, which begin at 17. The cut area also spans the
        // skull and body, so the helmet is given a part of its own first.
        pb.cutPolygon({{0, 16}, {64, 16}, {64, 64}, {0, 64}});
    }
    // A robed boss has no hood, which leaves the top of the skull free for the crown drawn at the
    // end.
    if (tier == 2 && !boss) {
        pb.part();
        pb.polygon({{19, 20}, {30, 2}, {41, 20}, {30, 13}}, m.accent, S::Bevel);
    }
    // Unlike the hood, this has no boss test: the second skeleton boss arrives with tier 3 and
    // wears the helmet below its crown.
    if (tier == 3) {
        pb.part();
        pb.ellipse(30, 16, 10, 7, pb.material(Hue::DarkSteel), S::Round);
        pb.cutPolygon({{0, 17}, {64, 17}, {64, 64}, {0, 64}});
        pb.part();
        pb.polygon({{38, 12}, {48, 4}, {42, 14}}, pb.material(Hue::Crimson), S::Flat);
    }
    if (boss) crown(pb, m, 30, 11, 7);
}

void ghost(PaintBuffer& pb, const M& m, int tier, bool boss) {
    pb.part();
    pb.ellipse(32, 28, 15, 15, m.body, S::Round);
    // The sheet starts at y 28, the height of the ellipse's centre, and at its full width of 17 to
    // 47, so head and sheet join without a step. Moving one of them means moving the other. The
    // lower points alternate between low and high to form the ragged hem.
    pb.polygon({{17, 28}, {47, 28}, {52, 46}, {56, 58}, {44, 52}, {38, 58}, {32, 50}, {24, 56}, {20, 46}},
               m.body, S::Vertical);
    pb.part();
    pb.capsule({21, 42}, 3.5f, {15, 47}, 3, m.body);
    pb.capsule({43, 42}, 3.5f, {48, 47}, 3, m.body, S::Cylinder, -1);
    pb.part(false, false);
    pb.ellipse(25, 27, 3, 4, m.ink, S::Flat, 1);
    pb.ellipse(35, 27, 3, 4, m.ink, S::Flat, 1);
    pb.dot(24, 26, m.eye == m.ink ? m.white : m.glow, 3);
    pb.dot(34, 26, m.eye == m.ink ? m.white : m.glow, 3);
    pb.ellipse(29, 35.5f, 2, 2, m.ink, S::Flat, 1);
    if (tier == 1) {
        pb.part(false, false);
        for (int i = 0; i < 3; ++i)
            pb.circle(14.0f + i * 18, 12.0f + (i % 2) * 6, 2.5f, m.glow, S::Flat, 3);
    }
    if (tier == 3) { // lantern
        pb.part();
        pb.capsule({10, 40}, 0.8f, {10, 46}, 0.8f, m.metal);
        pb.part();
        pb.rect(6, 46, 8, 9, m.gold, S::Bevel);
        pb.part(false, false);
        // The frame covers 6 to 14 by 46 to 55 and the glow 8 to 12 by 48 to 53, which leaves a
        // gold rim two units wide on all sides.
        pb.rect(8, 48, 4, 5, m.glow, S::Flat, 3);
    }
    if (boss) {
        pb.part();
        // A chain of six links, 7 apart from x 14 to 49, with every second link one unit lower so
        // that it does not look ruled.
        for (int i = 0; i < 6; ++i)
            pb.circle(14.0f + i * 7, 50.0f + (i % 2), 2, m.metal, S::Round);
        crown(pb, m, 32, 14, 7);
    }
}

// Stacked from slabs in the order legs, torso, arms, fists, head, so that later blocks cover the
// joints of earlier ones. Bosses arrive with tier 1 or 3 instead of 4: one golem boss is mossy and
// the other carries crystals, both with gold trim and a crown on top.
void golem(PaintBuffer& pb, const M& m, int tier, bool boss) {
    pb.part();
    pb.rect(20, 46, 9, 12, m.body, S::Bevel, -1);
    pb.rect(36, 46, 9, 12, m.body, S::Bevel, -1);
    pb.part();
    pb.polygon({{14, 22}, {50, 22}, {54, 48}, {10, 48}}, m.body, S::Bevel);
    pb.part();
    pb.polygon({{4, 24}, {16, 22}, {16, 44}, {2, 46}}, m.body, S::Bevel);
    pb.polygon({{48, 22}, {60, 24}, {62, 46}, {50, 44}}, m.body, S::Bevel, -1);
    pb.part();
    pb.rect(2, 44, 14, 8, m.body, S::Bevel);
    pb.rect(50, 44, 12, 8, m.body, S::Bevel, -1);
    pb.part();
    pb.polygon({{22, 8}, {42, 8}, {44, 24}, {20, 24}}, m.body, S::Bevel);
    pb.part(false, false);
    pb.rect(24, 14, 5, 3, m.glow, S::Flat, 3);
    pb.rect(34, 14, 5, 3, m.glow, S::Flat, 2);
    // Cracks and a core.
    pb.part(false, false);
    pb.line({20, 30}, {26, 36}, m.ink, 1);
    pb.line({44, 28}, {40, 40}, m.ink, 1);
    pb.circle(32, 35, 3.5f, m.glow, S::Flat, 3);
    if (tier == 1) {
        pb.part(false);
        pb.ellipse(30, 22, 16, 3, m.accent, S::Flat, 1);
        pb.ellipse(8, 26, 5, 2, m.accent, S::Flat, 1);
    }
    if (tier == 3) {
        pb.part();
        // The tips lie at y 6, 12 and 6. With the top of the head at y 8, the left crystal peeks
        // out above it, the right one stands beside it, and the middle one ends up behind the
        // head.
        for (int i = 0; i < 3; ++i)
            pb.polygon({{20.0f + i * 10, 22}, {24.0f + i * 10, 6.0f + (i % 2) * 6}, {28.0f + i * 10, 22}},
                       m.accent, S::Bevel, 1);
        pb.part();
        // The crystals start at y 22 and run across the head, so the head and its eyes are painted
        // again over them. These three shapes repeat the first head above; a change to one copy
        // has to be made in the other, or tier 3 shows two outlines.
        pb.polygon({{22, 8}, {42, 8}, {44, 24}, {20, 24}}, m.body, S::Bevel);
        pb.part(false, false);
        pb.rect(24, 14, 5, 3, m.glow, S::Flat, 3);
        pb.rect(34, 14, 5, 3, m.glow, S::Flat, 2);
    }
    if (boss) {
        pb.part(false);
        pb.line({14, 23}, {50, 23}, m.gold, 3);
        pb.line({12, 47}, {52, 47}, m.gold, 2);
        crown(pb, m, 32, 8, 7);
    }
}

// Four animals share this function: 0 is a beetle, 1 a bee, 2 a spider and 3 a scorpion. Bee and
// spider return early, so nothing placed after their blocks reaches them, and the bee does not get
// the six legs either. A boss has tier 4, passes both returns and becomes a beetle with gold studs
// and a crown.
void insect(PaintBuffer& pb, const M& m, int tier, bool boss) {
    if (tier == 1) { // bee
        pb.part(false);
        pb.ellipse(34, 18, 8, 12, pb.material(Hue::Ice, false), S::Flat, 3);
        pb.ellipse(42, 20, 6, 10, pb.material(Hue::Ice, false), S::Flat, 2);
        pb.part();
        pb.ellipse(38, 36, 13, 10, m.body, S::Round);
        pb.polygon({{50, 36}, {58, 40}, {50, 40}}, m.accent, S::Flat);
        pb.part(false);
        for (int i = 0; i < 3; ++i)
            pb.rect(32.0f + i * 6, 27, 2.5f, 18, m.accent, S::Flat);
        pb.part();
        pb.circle(22, 34, 8, m.accent, S::Round);
        cuteEye(pb, m, 19, 33, 2.6f);
        pb.part();
        pb.capsule({20, 26}, 0.7f, {16, 16}, 0.7f, m.accent);
        pb.circle(16, 16, 1.5f, m.accent);
        return;
    }
    // Six legs.
    pb.part();
    // Legs run from hip to knee to foot. For i = 0 that is (22, 44), (16, 50) and (18, 58). Both
    // capsules use radius 1.2 at the knee, so the bend has no step.
    for (int i = 0; i < 3; ++i) {
        const float x = 22.0f + i * 10;
        pb.capsule({x, 44}, 1.4f, {x - 6, 50}, 1.2f, m.accent);
        pb.capsule({x - 6, 50}, 1.2f, {x - 4, 58}, 1, m.accent);
    }
    if (tier == 2) { // spider: round abdomen, many eyes
        pb.part();
        pb.circle(40, 36, 14, m.body, S::Round);
        pb.part(false);
        pb.polygon({{40, 28}, {36, 36}, {40, 44}, {44, 36}}, m.accent, S::Flat, 1);
        pb.part();
        pb.circle(20, 40, 8, m.body, S::Round);
        pb.part(false, false);
        for (auto [x, y] : {std::pair{15.0f, 38.0f}, {19.0f, 37.0f}, {16.0f, 41.0f}, {20.0f, 40.0f}})
            pb.circle(x, y, 1.2f, m.glow, S::Flat, 3);
        return;
    }
    if (tier == 3) { // scorpion tail
        pb.part();
        pb.capsule({46, 40}, 4, {54, 26}, 3, m.body);
        pb.capsule({54, 26}, 3, {46, 14}, 2.5f, m.body);
        pb.polygon({{46, 12}, {38, 14}, {44, 18}}, m.accent, S::Flat);
        pb.part();
        pb.capsule({16, 40}, 2, {8, 32}, 2, m.body);
        pb.polygon({{8, 32}, {2, 26}, {6, 34}, {2, 36}, {9, 36}}, m.body, S::Bevel);
    }
    pb.part();
    pb.ellipse(36, 38, 16, 10, m.body, S::Round);
    pb.part(false);
    pb.line({36, 28}, {36, 48}, m.accent, 1);
    pb.part();
    pb.ellipse(18, 38, 7, 6, m.accent, S::Round);
    if (tier == 0 || boss) { // beetle horn
        pb.part();
        // The horn's two capsules meet at (6, 22) with the same radius, 1.2, which makes them look
        // like one curved piece.
        pb.capsule({13, 36}, 2.5f, {6, 22}, 1.2f, m.accent);
        pb.capsule({6, 22}, 1.2f, {10, 18}, 0.8f, m.accent);
    }
    glowEye(pb, m, 14, 38, 1.5f);
    if (boss) {
        pb.part(false);
        for (int i = 0; i < 4; ++i)
            pb.circle(28.0f + i * 6, 34, 1.5f, m.gold, S::Flat, 2);
        crown(pb, m, 20, 31, 5);
    }
}

void plant(PaintBuffer& pb, const M& m, int tier, bool boss) {
    const int leaf = pb.material(tier == 3 ? Hue::Forest : Hue::Green);
    pb.part();
    pb.ellipse(32, 58, 14, 3, pb.material(Hue::DarkWood), S::Flat);
    // The cactus shares only the patch of soil with the other plants. It returns before the stem,
    // leaves and flower head, so changes to those leave tier 2 untouched.
    if (tier == 2) { // cactus
        pb.part();
        pb.capsule({32, 56}, 8, {32, 20}, 8, m.body);
        pb.capsule({24, 40}, 3, {16, 36}, 3, m.body);
        pb.capsule({16, 36}, 3, {16, 26}, 3, m.body);
        pb.capsule({40, 36}, 3, {48, 32}, 3, m.body, S::Cylinder, -1);
        pb.part(false);
        for (int i = 0; i < 5; ++i)
            pb.line({30.0f, 22.0f + i * 7}, {27, 21.0f + i * 7}, m.white, 3);
        pb.part();
        pb.circle(32, 14, 5, m.accent, S::Round);
        cuteEye(pb, m, 28, 34, 2.4f);
        cuteEye(pb, m, 36, 34, 2.4f);
        return;
    }
    pb.part();
    pb.capsule({32, 58}, 2.5f, {36, 40}, 2.5f, leaf);
    pb.capsule({36, 40}, 2.5f, {28, 30}, 2.5f, leaf);
    pb.part();
    pb.ellipse(20, 52, 10, 4, leaf, S::Round);
    pb.ellipse(44, 50, 10, 4, leaf, S::Round, -1);
    // The head: a flower with a toothy maw facing left.
    pb.part();
    for (int i = 0; i < 6; ++i) {
        // Petal offsets from the head's centre at (28, 26), clockwise from the top. They lie about
        // 11 units out with radius 6.5, so they overlap the head's disc of radius 9; the disc is
        // painted next and hides their inner parts.
        static const float dx[6] = {0, 10, 10, 0, -10, -10}, dy[6] = {-11, -5, 6, 11, 6, -5};
        pb.ellipse(28 + dx[i], 26 + dy[i], 6.5f, 6.5f, m.accent, S::Round);
    }
    pb.part();
    pb.circle(28, 26, 9, m.body, S::Round);
    pb.part(false, false);
    // The wedge opens at x 19, the left edge of the head's disc (28 - 9), and closes at x 28, so
    // the maw faces left. The three teeth then hang along its upper lip, 2 units apart.
    pb.polygon({{19, 24}, {28, 28}, {19, 32}}, m.mouth, S::Flat, 1);
    for (int i = 0; i < 3; ++i)
        pb.polygon({{20.0f + i * 2, 24.5f}, {21.0f + i * 2, 27}, {22.0f + i * 2, 25}}, m.white, S::Flat, 3);
    glowEye(pb, m, 30, 22, 1.8f);
    if (tier == 1 || tier == 3) {
        pb.part();
        pb.capsule({40, 40}, 1.5f, {54, 24}, 1, leaf);
        pb.capsule({24, 44}, 1.5f, {8, 36}, 1, leaf);
        pb.part(false);
        // The buds land at (44, 34), (48, 30) and (52, 26), following the right tendril from (40,
        // 40) to (54, 24). Moving that tendril means changing these steps as well.
        for (int i = 0; i < 3; ++i)
            pb.dot(44.0f + i * 4, 34.0f - i * 4, m.accent, 3);
    }
    if (boss) crown(pb, m, 28, 13, 6);
}

void wisp(PaintBuffer& pb, const M& m, int tier, bool boss) {
    // The flame's colours are chosen here by tier and do not come from m.body or m.accent: 0 is
    // Fire, 1 Ice, 2 Slime, and anything higher, bosses included, Yellow. Editing the body or
    // accent of the wisp row in lookOf therefore does not recolour the flame.
    const Ramp& r = Palette::ramp(tier == 0   ? Hue::Fire
                                  : tier == 1 ? Hue::Ice
                                  : tier == 2 ? Hue::Slime
                                              : Hue::Yellow);
    // The inner flame must be lighter than the outer one to read as the hot core: yellow inside
    // the fire of tier 0, white for the rest.
    const int outer = pb.material(r),
              inner = pb.material(Palette::ramp(tier == 0 ? Hue::Yellow : Hue::White), false);
    pb.part();
    pb.polygon({{32, 4},
                {38, 16},
                {46, 10},
                {48, 28},
                {52, 40},
                {44, 56},
                {20, 56},
                {12, 40},
                {16, 24},
                {22, 30},
                {24, 12}},
               outer, S::Vertical);
    pb.circle(32, 42, 15, outer, S::Round);
    pb.part(false, false);
    pb.polygon({{32, 20}, {38, 32}, {42, 44}, {32, 52}, {22, 44}, {26, 32}}, inner, S::Flat, 2);
    pb.part(false, false);
    pb.ellipse(27, 40, 1.8f, 3, m.ink, S::Flat, 1);
    pb.ellipse(35, 40, 1.8f, 3, m.ink, S::Flat, 1);
    pb.line({29, 47}, {33, 47}, m.ink, 1);
    if (tier == 3) {
        pb.part(false);
        pb.polygon({{8, 20}, {14, 20}, {10, 28}, {16, 28}, {6, 40}, {9, 30}, {4, 30}}, inner, S::Flat, 3);
    }
    if (boss) {
        pb.part();
        for (int i = 0; i < 4; ++i)
            pb.circle(10.0f + i * 15, 10.0f + (i % 2) * 8, 3, outer, S::Round, 1);
        crown(pb, m, 32, 26, 6);
    }
}

// A side view with the head on the left. The far wing, tail and far leg go in before the body,
// then the near leg, neck and head, and the near wing last of the basic shapes, so that it lies
// over the back.
void dragon(PaintBuffer& pb, const M& m, int tier, bool boss) {
    pb.part();
    // Far wing, mostly hidden.
    pb.polygon({{36, 30}, {30, 8}, {36, 14}, {42, 6}, {44, 24}}, m.accent, S::Bevel, -1);
    pb.part();
    pb.capsule({40, 48}, 5, {58, 52}, 2, m.body);
    pb.capsule({58, 52}, 2, {62, 44}, 1, m.body);
    pb.part();
    pb.capsule({40, 48}, 3, {42, 58}, 2.5f, m.body, S::Cylinder, -1);
    pb.part();
    pb.ellipse(34, 44, 12, 10, m.body, S::Round);
    pb.part(false);
    pb.ellipse(30, 47, 7, 6, pb.material(Hue::Cream), S::Flat, 0);
    pb.part();
    pb.capsule({30, 50}, 3.5f, {28, 58}, 3, m.body);
    pb.capsule({26, 40}, 4, {20, 28}, 3.5f, m.body);
    pb.part();
    pb.ellipse(16, 24, 9, 7, m.body, S::Round);
    pb.polygon({{10, 22}, {2, 26}, {3, 30}, {12, 30}}, m.body, S::Bevel);
    pb.part();
    pb.capsule({18, 18}, 2, {24, 8}, 1, m.bone);
    pb.capsule({14, 18}, 2, {16, 8}, 1, m.bone);
    glowEye(pb, m, 11, 23, 1.6f);
    pb.part(false, false);
    pb.line({3, 29}, {11, 29}, m.ink, 1);
    pb.dot(4, 25, m.ink, 1);
    // Near wing: finger bones with a scalloped membrane between them.
    pb.part();
    pb.polygon(
        {{36, 36}, {40, 6}, {45, 16}, {52, 4}, {54, 18}, {61, 14}, {58, 25}, {62, 28}, {50, 32}, {44, 38}},
        m.accent, S::Bevel);
    pb.part(false);
    // These four tips are the outward corners of the membrane polygon above, so each bone ends
    // exactly on the wing's edge. If a corner of the polygon moves, its tip here has to move with
    // it.
    for (Vec2 tip : {Vec2{40, 6}, Vec2{52, 4}, Vec2{61, 14}, Vec2{62, 28}})
        pb.line({37, 35}, tip, m.body, 2);
    pb.part();
    // The bones all start at (37, 35). This disc of radius 3 around (38, 34) covers that meeting
    // point and joins the wing to the body.
    pb.circle(38, 34, 3, m.body, S::Round);
    if (tier >= 2 || boss) {
        pb.part();
        for (int i = 0; i < 3; ++i)
            pb.polygon({{34.0f + i * 5, 35}, {36.0f + i * 5, 30}, {38.0f + i * 5, 36}}, m.bone, S::Flat);
    }
    if (boss) {
        pb.part(false, false);
        // The flame starts at the snout, x 2, and widens to x -6, which lies left of the canvas.
        // Only the stretch between 0 and 2 can show, as a flicker at the picture's edge.
        pb.polygon({{2, 30}, {-6, 26}, {-6, 36}}, pb.material(Hue::Fire, false), S::Flat, 3);
        crown(pb, m, 17, 17, 5);
    }
}

// Tier 0 is the plain goblin with a wooden club. Tier 1 adds wings and horns, tier 2 turns the
// club to steel and tier 3 adds a cap. A boss has tier 4, so it keeps the wooden club and gets
// only the crown.
void goblin(PaintBuffer& pb, const M& m, int tier, bool boss) {
    pb.part();
    if (tier == 1) { // imp wings
        pb.polygon({{36, 30}, {52, 16}, {56, 34}, {48, 30}, {44, 40}}, m.accent, S::Bevel, -1);
    }
    // Club behind.
    pb.capsule({44, 46}, 2, {52, 22}, 4, tier == 2 ? pb.material(Hue::DarkSteel) : pb.material(Hue::Wood));
    pb.part();
    pb.capsule({28, 50}, 3, {26, 58}, 3, m.body);
    pb.capsule({36, 50}, 3, {38, 58}, 3, m.body, S::Cylinder, -1);
    pb.part();
    pb.ellipse(32, 42, 11, 11, m.body, S::Round);
    pb.part();
    pb.polygon({{22, 44}, {42, 44}, {44, 52}, {20, 52}}, m.accent, S::Bevel);
    pb.part();
    // The arm ends at (45, 46), next to the club's grip at (44, 46), and comes later than the
    // club, so the hand closes over the handle. Arm and club have to be moved together.
    pb.capsule({40, 38}, 3, {45, 46}, 3, m.body);
    pb.capsule({24, 36}, 3, {18, 44}, 2.5f, m.body);
    pb.part();
    pb.circle(30, 24, 11, m.body, S::Round);
    pb.polygon({{20, 22}, {4, 14}, {20, 28}}, m.body, S::Bevel);
    pb.polygon({{40, 22}, {54, 16}, {40, 28}}, m.body, S::Bevel, -1);
    pb.part(false, false);
    pb.ellipse(25, 24, 2.5f, 2.5f, m.glow, S::Flat, 3);
    pb.ellipse(33, 24, 2.5f, 2.5f, m.glow, S::Flat, 3);
    pb.dot(24, 24, m.ink, 1);
    pb.dot(32, 24, m.ink, 1);
    pb.line({24, 30}, {34, 30}, m.ink, 1);
    pb.polygon({{25, 30}, {26, 33}, {27, 30}}, m.white, S::Flat, 3);
    pb.polygon({{31, 30}, {32, 33}, {33, 30}}, m.white, S::Flat, 3);
    if (tier == 1) {
        pb.part();
        pb.capsule({24, 15}, 1.5f, {20, 8}, 0.8f, m.accent);
        pb.capsule({36, 15}, 1.5f, {40, 8}, 0.8f, m.accent);
    }
    if (tier == 3) {
        pb.part();
        pb.ellipse(30, 14, 9, 5, m.accent, S::Round);
        // The cap's ellipse spans y 9 to 19, and cutting from 15 down gives it a straight brim
        // above the eyes, which begin at 21.5.
        pb.cutPolygon({{0, 15}, {64, 15}, {64, 64}, {0, 64}});
    }
    if (boss) crown(pb, m, 30, 14, 7);
}

// Expects an index from 0 to kMonsters - 1, regular monsters first and bosses after them; it goes
// into the tables unchecked. The tables allow for 48 regular monsters and 16 bosses: a 49th
// regular one would get tier 4, the boss column of lookOf, and a 17th boss would read past
// bossFamily.
Image paint(int index) {
    const bool boss = index >= ContentManifest::kRegularMonsters;
    int family, tier;
    if (boss) {
        // The first twelve bosses take the families in enum order, one each. The last four repeat
        // Dragon, Skeleton, Golem and Dragon, and their entries here must stay in step with the
        // alt colours further down.
        static const int bossFamily[16] = {Slime, Bat,  Beast,  Mushroom, Skeleton, Ghost,    Golem, Insect,
                                           Plant, Wisp, Dragon, Goblin,   Dragon,   Skeleton, Golem, Dragon};
        family = bossFamily[index - ContentManifest::kRegularMonsters];
        tier = 4;
    } else {
        // Families cycle fastest, so twelve neighbouring indices show all families at one tier.
        // Index 27 gives 27 % 12 = 3, a mushroom, and 27 / 12 = 2, its third variant.
        family = index % 12;
        tier = index / 12;
    }
    // The drawers work in 64 units, and bosses are scaled by 1.5 below: 64 * 1.5 = 96. Size and
    // scale must change together, or the figure is cropped or fails to fill the canvas.
    const int size = boss ? 96 : 64;
    PaintBuffer pb(size, size);
    Look look = lookOf(family, tier);
    // The last four bosses are darker takes on their families.
    const int extra = index - ContentManifest::kRegularMonsters - 12;
    // extra is negative for regular monsters and for the first twelve bosses, and 0 to 3 for the
    // last four, where it picks the row of alt.
    if (extra >= 0) {
        static const Look alt[4] = {{Hue::Blue, Hue::Gold, Hue::Yellow},
                                    {Hue::Bone, Hue::Night, Hue::GemRed},
                                    {Hue::Lava, Hue::Shadow, Hue::Fire},
                                    {Hue::Black, Hue::Gold, Hue::GemPurple}};
        look = alt[extra];
    }
    // This has to follow the swap of look above, because the materials take their colours from
    // look at the time of this call.
    const M m = mats(pb, look);
    // Bosses are the same families drawn half as large again, with regalia.
    pb.setTransform(boss ? 0 : 0, boss ? 0 : 0, boss ? 1.5f : 1.0f);
    switch (family) {
    case Slime:
        slime(pb, m, tier, boss);
        break;
    case Bat:
        bat(pb, m, tier, boss);
        break;
    case Beast:
        beast(pb, m, tier, boss);
        break;
    case Mushroom:
        mushroom(pb, m, tier, boss);
        break;
    case Skeleton:
        // Tier 4 would match none of the skeleton's costumes, so bosses are mapped to one: 2 for
        // the first skeleton boss and 3, which adds the helmet, for the later one.
        skeleton(pb, m, boss ? (extra >= 0 ? 3 : 2) : tier, boss);
        break;
    case Ghost:
        ghost(pb, m, tier, boss);
        break;
    case Golem:
        // The same kind of mapping for golems: the first boss gets the moss of tier 1, the later
        // one the crystals of tier 3.
        golem(pb, m, boss ? (extra >= 0 ? 3 : 1) : tier, boss);
        break;
    case Insect:
        insect(pb, m, tier, boss);
        break;
    case Plant:
        plant(pb, m, tier, boss);
        break;
    case Wisp:
        wisp(pb, m, tier, boss);
        break;
    case Dragon:
        dragon(pb, m, tier, boss);
        break;
    case Goblin:
        goblin(pb, m, tier, boss);
        break;
    }
    Image img = pb.render(boss ? 2 : 1, true);
    if (boss) {
        // A menacing aura two pixels round the silhouette.
        const Rgba aura = Palette::ramp(look.eye == Hue::Black ? Hue::Gold : look.eye)[3];
        // Rim pixels go into this copy, while the tests in the loop read only img, so the finished
        // rim does not depend on the scan order.
        Image out = img;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Pixels with some colour already, even faint ones, are left as they are; the rim
                // goes only on fully transparent ones.
                if (img.get(x, y).a != 0) continue;
                // near becomes the distance to the closest fully opaque pixel in the 5 by 5
                // window, counted as the larger of the two offsets; 99 means none was found. An
                // opaque pixel at dx = 2, dy = 1 counts as 2. The window may reach past the
                // border, where get returns a transparent pixel that does not count.
                int near = 99;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (img.get(x + dx, y + dy).a == 255)
                            near = std::min(near, std::max(std::abs(dx), std::abs(dy)));
                // near is 1 or 2 here, never 0, since the pixel itself is transparent. The inner
                // ring gets alpha 150 and the outer one 70, so the rim fades outwards.
                if (near <= 2) out.set(x, y, withAlpha(aura, near == 1 ? 150 : 70));
            }
        return out;
    }
    return img;
}

} // namespace

Image MonsterGenerator::monster(int index) {
    return paint(index);
}

// Pictures are stored in index order, each paired with the name the manifest gives for the same
// index. Both calls must use the same i, or a name would lead to another monster's picture.
PictureSet MonsterGenerator::generateAll() {
    PictureSet out;
    for (int i = 0; i < ContentManifest::kMonsters; ++i)
        out.emplace_back(ContentManifest::monsterSprite(i), paint(i));
    return out;
}

} // namespace content

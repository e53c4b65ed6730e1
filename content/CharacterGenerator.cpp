/*
 * Paints every character picture from its CharacterDesign: a 96×128 standing picture, a two-frame
 * 32×32 walking strip and a 32×32 head portrait. Each painter first turns the design's hues into
 * material handles of a PaintBuffer, then lays down shapes from back to front, and finally renders
 * the buffer to an Image. The order of the painting calls is what puts hair behind the shoulders,
 * hands over grips and hats over hair. The standing picture has its own set of functions in fixed
 * pixel coordinates; the strip and the portrait share the small-figure functions, placed by the
 * buffer's transform. The functions agree on positions through repeated numbers, so moving a hand
 * or shoulder means changing several of them.
 */
#include "content/CharacterGenerator.h"

#include "content/ContentManifest.h"
#include "content/PaintBuffer.h"
#include "content/Rng.h"

namespace content {

namespace {

using D = CharacterDesign;
using S = Shading;

// Material handles for one design. They come from one PaintBuffer and must be used with that
// buffer, which is why paintChibi makes a new set for each frame.
struct Mats {
    int skin, hair, white, iris, ink, cloth, cloth2, trim, metal, gem, leather, wood, cape, hat, blush, mouth,
        gold, glow;
};

Mats makeMats(PaintBuffer& pb, const D& d) {
    Mats m{};
    m.skin = pb.material(d.skin);
    m.hair = pb.material(d.hair);
    m.white = pb.material(Hue::EyeWhite, false);
    m.iris = pb.material(d.eyes, false);
    // Ink is a dark tone derived from the hair colour, used for lashes, brows and mouth lines.
    // Levels 1 to 4 are made equal, so the level passed with m.ink makes no difference between 1
    // and 4.
    Ramp ink = Palette::ramp(d.hair);
    ink.c[2] = ink.c[1] = mix(ink.c[0], Palette::ink(), 128);
    ink.c[3] = ink.c[4] = ink.c[1];
    m.ink = pb.material(ink, false);
    m.cloth = pb.material(d.cloth);
    m.cloth2 = pb.material(d.cloth2);
    // Without trim this handle falls back to the second cloth colour, so code that uses m.trim
    // without testing has_trim still gets a fitting colour.
    m.trim = pb.material(d.has_trim ? d.trim : d.cloth2);
    m.metal = pb.material(d.metal);
    m.gem = pb.material(d.gem);
    m.leather = pb.material(Hue::Leather);
    m.wood = pb.material(Hue::Wood);
    m.cape = pb.material(d.cape_colour);
    m.hat = pb.material(d.headgear_colour);
    Ramp blush = Palette::ramp(Hue::Pink);
    m.blush = pb.material(blush, false);
    m.mouth = pb.material(Hue::Crimson, false);
    m.gold = pb.material(Hue::Gold);
    m.glow = pb.material(Palette::make(50, 0.9f, 0.8f), false);
    return m;
}

// Gold for the rarest, silver for star4, otherwise the design's own metal.
int weaponMetal(const D& d, const Mats& m) {
    // Rarity 4 gets gold. Every other rarity, 3 included, uses d.metal, which the design sets to
    // steel or, from rarity 3, sometimes dark steel.
    return d.rarity == 4 ? m.gold : m.metal;
}

// Styles whose side locks hang past the jaw. Both standFrontHair and chibiHead ask this, so the
// two figures agree; ponytail and braid count as short here because their length hangs elsewhere.
bool longHair(D::HairStyle h) {
    return h == D::HairStyle::Long || h == D::HairStyle::Wavy || h == D::HairStyle::TwinTails;
}

// ---------------------------------------------------------------------------------------------------
// Standing half-body picture, 96×128, facing the viewer.

void standBackHair(PaintBuffer& pb, const D& d, const Mats& m) {
    // Painted before the torso, so hair that hangs down disappears behind the shoulders. The
    // switch adds what is special to a style, and the ellipse after it gives all styles the same
    // back of the head.
    pb.part();
    using H = D::HairStyle;
    switch (d.hair_style) {
    case H::Long:
        pb.polygon(
            {{30, 34}, {66, 34}, {72, 70}, {74, 104}, {62, 110}, {48, 106}, {34, 110}, {22, 104}, {24, 70}},
            m.hair, S::Bevel);
        break;
    case H::Wavy:
        // Six pairs of circles step down from y 44 to 99. Odd rows move 2 pixels outward (27 to 25
        // and 69 to 71), which makes the wavy edge, and the rectangle fills the space between the
        // two columns.
        for (int i = 0; i < 6; ++i) {
            pb.circle(27 - (i % 2) * 2, 44 + i * 11, 8, m.hair);
            pb.circle(69 + (i % 2) * 2, 44 + i * 11, 8, m.hair);
        }
        pb.rect(30, 36, 36, 60, m.hair, S::Flat, -1);
        break;
    case H::TwinTails:
        pb.capsule({28, 34}, 7, {16, 96}, 5, m.hair);
        pb.capsule({68, 34}, 7, {80, 96}, 5, m.hair);
        pb.circle(14, 100, 5, m.hair);
        pb.circle(82, 100, 5, m.hair);
        break;
    case H::Ponytail:
        pb.capsule({62, 24}, 7, {78, 58}, 5, m.hair);
        pb.capsule({78, 58}, 5, {74, 88}, 2, m.hair);
        break;
    case H::Bob:
        pb.ellipse(48, 46, 22, 20, m.hair, S::Round);
        break;
    case H::Curly:
        // Ten curls along an arch: a runs from 0 to 1, so x goes from 26 to 70, while the squared
        // term puts the ends at y 52 and the middle near y 30.
        for (int i = 0; i < 10; ++i) {
            const float a = static_cast<float>(i) / 9.0f;
            pb.circle(26 + 44 * a, 30 + 22 * (a - 0.5f) * (a - 0.5f) * 4, 9, m.hair);
        }
        pb.circle(48, 30, 20, m.hair);
        break;
    case H::Bun:
        pb.circle(48, 18, 9, m.hair);
        break;
    case H::Braid:
        for (int i = 0; i < 6; ++i)
            pb.ellipse(66 + i, 52 + i * 9, 5, 5.5f, m.hair);
        break;
    default:
        break;
    }
    // The back of the head, always.
    pb.ellipse(48, 38, 19, 18, m.hair, S::Round);
    // Seven spikes that fan out from the centre. The tip moves by (i - 3) * 3, so the first leans
    // 9 pixels left, the fourth stands upright and the last leans 9 right; their heights alternate
    // between y 12 and 17.
    if (d.hair_style == D::HairStyle::Spiky)
        for (int i = 0; i < 7; ++i) {
            const float x = 28 + i * 6.5f;
            pb.polygon({{x - 5, 34}, {x + (i - 3) * 3.0f, 12.0f + (i % 2) * 5}, {x + 5, 30}}, m.hair,
                       S::Flat);
        }
}

// Must be the first layer of the picture, since hair, body and arms all lie over the cape. Its
// clasps belong to the front and are painted by standTorso.
void standCapeBack(PaintBuffer& pb, const D& d, const Mats& m) {
    if (!d.cape) return;
    pb.part();
    pb.polygon({{28, 68}, {68, 68}, {86, 128}, {10, 128}}, m.cape, S::Bevel, -1);
    if (d.has_trim) {
        pb.part(false);
        pb.line({10, 127}, {28, 68}, m.trim, 3);
        pb.line({86, 127}, {68, 68}, m.trim, 2);
    }
}

void standTorso(PaintBuffer& pb, const D& d, const Mats& m) {
    // Build offset for the shoulders. Broad moves each edge out by 4 (22 to 74), feminine moves it
    // in by 2 (28 to 68), otherwise the torso spans 26 to 70. standArm and standHand repeat this
    // formula and must change with it, or the arms come away from the body.
    const float sh = d.broad ? 4 : (d.feminine ? -2 : 0);
    const float L = 26 - sh, R = 70 + sh;
    // Neck.
    pb.part();
    pb.rect(42, 54, 12, 16, m.skin, S::Flat, 0);
    using O = D::Outfit;
    pb.part();
    // Outline shared by most outfits. It runs to y 128, the lower edge of the picture, so the
    // figure is cropped at the hips. The dress has an outline of its own.
    const std::vector<Vec2> body = {{L, 74}, {L + 8, 66}, {R - 8, 66}, {R, 74}, {R + 2, 128}, {L - 2, 128}};
    switch (d.outfit) {
    case O::Tunic: {
        // The whole body is first filled as a shirt in the second colour. The two front panels
        // then leave a gap that narrows from 8 pixels at the neck to 4 at the hem, where the shirt
        // shows through.
        pb.polygon(body, m.cloth2, S::Bevel);
        pb.part();
        pb.polygon({{L, 74}, {L + 8, 66}, {44, 66}, {46, 112}, {L - 1, 112}}, m.cloth, S::Bevel);
        pb.polygon({{R, 74}, {R - 8, 66}, {52, 66}, {50, 112}, {R + 1, 112}}, m.cloth, S::Bevel);
        pb.polygon({{L - 1, 112}, {R + 1, 112}, {R + 2, 128}, {L - 2, 128}}, m.cloth, S::Flat, -1);
        pb.part();
        // The belt is painted after the panels to hide the seam at y 112 between them and the
        // skirt.
        pb.rect(L - 1, 108, R - L + 2, 6, m.leather, S::Bevel);
        pb.part();
        pb.rect(45, 108, 6, 6, d.has_trim ? m.trim : m.metal, S::Bevel);
        break;
    }
    case O::Robe:
    case O::Priest: {
        // Robe and priest share one cut with the two cloth colours swapped; the priest also gets
        // two hanging bands in place of the single centre strip.
        pb.polygon(body, d.outfit == O::Priest ? m.cloth2 : m.cloth, S::Bevel);
        pb.part();
        // High collar.
        pb.polygon({{38, 62}, {58, 62}, {60, 72}, {48, 80}, {36, 72}},
                   d.outfit == O::Priest ? m.cloth : m.cloth2, S::Bevel);
        pb.part(false);
        if (d.outfit == O::Priest) {
            pb.rect(36, 72, 6, 56, m.cloth, S::Flat);
            pb.rect(54, 72, 6, 56, m.cloth, S::Flat);
            pb.part(false);
            // Small crosses on the two bands. The bands are in the first cloth colour and m.trim
            // is never weaker than the second one, so a plain character's crosses take the body
            // colour.
            pb.rect(37, 96, 4, 1, m.trim, S::Flat, 1);
            pb.rect(38, 94, 2, 5, m.trim, S::Flat, 1);
            pb.rect(55, 96, 4, 1, m.trim, S::Flat, 1);
            pb.rect(56, 94, 2, 5, m.trim, S::Flat, 1);
        } else {
            pb.rect(45, 80, 6, 48, d.has_trim ? m.trim : m.cloth2, S::Flat);
        }
        pb.part();
        pb.rect(L, 106, R - L, 4, d.has_trim ? m.trim : m.cloth2, S::Bevel);
        break;
    }
    case O::Armor: {
        pb.polygon(body, m.cloth, S::Bevel, -1);
        pb.part();
        // The same choice as weaponMetal, so armour and weapon match. It is repeated for shoulder
        // plates, bracers, clasps and helmet.
        const int plate = d.rarity == 4 ? m.gold : m.metal;
        pb.polygon({{L + 6, 72}, {R - 6, 72}, {R - 4, 100}, {48, 112}, {L + 4, 100}}, plate, S::Bevel);
        pb.part(false);
        pb.line({48, 74}, {48, 108}, plate, 1);
        // Compares handles: the edging is left out where trim and plate are the same material, as
        // it could not be told apart from the plate.
        if (d.has_trim && plate != m.trim) {
            pb.line({L + 6, 73}, {R - 6, 73}, m.trim, 3);
            pb.line({L + 5, 100}, {48, 111}, m.trim, 2);
            pb.line({R - 5, 100}, {48, 111}, m.trim, 2);
        }
        pb.part();
        pb.polygon({{38, 64}, {58, 64}, {60, 72}, {36, 72}}, plate, S::Bevel);
        if (d.rarity >= 3) {
            pb.part();
            pb.circle(48, 86, 3, m.gem, S::Round, 1);
        }
        pb.part();
        pb.rect(L + 2, 112, R - L - 4, 6, m.leather, S::Bevel);
        break;
    }
    case O::Dress: {
        // Narrower than the shared outline at shoulders and waist, then flaring over the last 20
        // rows from 6 pixels inside the torso edge to 6 outside it.
        pb.polygon({{L + 4, 74},
                    {L + 10, 66},
                    {R - 10, 66},
                    {R - 4, 74},
                    {R - 6, 108},
                    {R + 6, 128},
                    {L - 6, 128},
                    {L + 6, 108}},
                   m.cloth, S::Bevel);
        pb.part();
        pb.polygon({{40, 66}, {56, 66}, {54, 76}, {48, 80}, {42, 76}}, m.skin, S::Flat, -1);
        pb.part(false);
        // Lace along the neckline: five dots from x 40 to 56, the middle one a pixel higher.
        for (int i = 0; i < 5; ++i)
            pb.circle(40 + i * 4, 80 - (i == 2 ? 1 : 0), 2, m.cloth2, S::Flat, 1);
        pb.part(false);
        // Four slanted laces, at y 86, 91, 96 and 101, ending above the waistband at y 106.
        for (int y = 86; y < 106; y += 5)
            pb.line({45, static_cast<float>(y)}, {51, static_cast<float>(y + 3)}, m.cloth2, 2);
        pb.part();
        pb.rect(L + 6, 106, R - L - 12, 4, d.has_trim ? m.trim : m.cloth2, S::Bevel);
        break;
    }
    case O::Coat: {
        pb.polygon(body, m.cloth, S::Bevel);
        pb.part();
        // The inner garment is laid down the middle first; the lapels then cover its upper part
        // and meet at (48, 96), which leaves it open below them.
        pb.polygon({{42, 66}, {54, 66}, {52, 128}, {44, 128}}, m.cloth2, S::Flat);
        pb.part();
        pb.polygon({{L + 8, 66}, {42, 66}, {48, 96}, {40, 84}}, m.cloth, S::Bevel, 1);
        pb.polygon({{R - 8, 66}, {54, 66}, {48, 96}, {56, 84}}, m.cloth, S::Bevel, 1);
        pb.part(false);
        // Four buttons, at y 100, 108, 116 and 124, starting just below the point where the lapels
        // meet.
        for (int y = 100; y < 126; y += 8)
            pb.circle(55, static_cast<float>(y), 1.5f, d.has_trim ? m.trim : m.metal, S::Flat, 1);
        pb.part();
        pb.polygon({{36, 60}, {42, 66}, {38, 72}, {32, 66}}, m.cloth, S::Bevel);
        pb.polygon({{60, 60}, {54, 66}, {58, 72}, {64, 66}}, m.cloth, S::Bevel);
        break;
    }
    case O::Gi: {
        pb.polygon(body, m.cloth2, S::Bevel);
        pb.part();
        // Bare chest in a V. The two collar lines end at different heights, (50, 96) and (47, 90),
        // so one side of the jacket seems to cross over the other.
        pb.polygon({{40, 66}, {56, 66}, {48, 92}}, m.skin, S::Flat, -1);
        pb.part(false);
        pb.line({40, 66}, {50, 96}, m.cloth, 2);
        pb.line({56, 66}, {47, 90}, m.cloth, 2);
        pb.part();
        pb.rect(L - 1, 106, R - L + 2, 7, m.cloth, S::Bevel);
        pb.polygon({{52, 110}, {60, 110}, {62, 126}, {56, 124}}, m.cloth, S::Bevel);
        break;
    }
    case O::Ninja: {
        pb.polygon(body, m.cloth, S::Bevel);
        pb.part(false);
        pb.line({L + 4, 80}, {R - 2, 104}, m.cloth2, 1);
        pb.part();
        pb.rect(L, 108, R - L, 5, m.cloth2, S::Bevel);
        break;
    }
    }
    // Shoulder plates for armoured roles and rare warriors.
    if (d.outfit == O::Armor || (d.role == D::Role::Warrior && d.rarity >= 2)) {
        const int plate = d.rarity == 4 ? m.gold : m.metal;
        // The plates are centred on L + 2 and R - 2, the same x as the shoulders in standArm. The
        // arms are painted later and cover their middle, so the plates show as a rim around the
        // shoulder.
        pb.part();
        pb.ellipse(L + 2, 74, 10, 8, plate, S::Round);
        pb.ellipse(R - 2, 74, 10, 8, plate, S::Round);
        if (d.has_trim && plate != m.trim) {
            pb.part(false);
            pb.line({L - 6, 78}, {L + 10, 78}, m.trim, 3);
            pb.line({R - 10, 78}, {R + 6, 78}, m.trim, 2);
        }
    }
    // Clasps for the cape painted by standCapeBack. They sit at fixed places, inside the shoulders
    // of every build.
    if (d.cape) {
        pb.part();
        pb.circle(36, 70, 3, d.rarity == 4 ? m.gold : m.metal, S::Round);
        pb.circle(60, 70, 3, d.rarity == 4 ? m.gold : m.metal, S::Round);
    }
    // Armour already carries its gem on the breastplate, so only the other outfits get this
    // brooch.
    if (d.rarity >= 3 && d.outfit != O::Armor) {
        pb.part();
        pb.circle(48, 76, 2.5f, m.gem, S::Round, 1);
    }
}

// Paints one sleeve from shoulder through elbow to wrist. The parameter right means the right side
// of the picture. A raised arm ends at y 108 and a hanging one at y 120; standHand puts the hand 4
// pixels below that.
void standArm(PaintBuffer& pb, const D& d, const Mats& m, bool right, bool raised) {
    const float sh = d.broad ? 4 : (d.feminine ? -2 : 0);
    const float sx = right ? 68 + sh : 28 - sh, dir = right ? 1.0f : -1.0f;
    const Vec2 shoulder{sx, 76};
    const Vec2 elbow{sx + dir * 4, 100};
    const Vec2 hand = raised ? Vec2{sx + dir * 2, 108} : Vec2{sx + dir * 1, 120};
    const bool wide = d.outfit == D::Outfit::Robe || d.outfit == D::Outfit::Priest;
    // Tunic and gi show the shirt or jacket colour on the arms, which is the second cloth colour
    // that standTorso uses for their base.
    const int sleeve = d.outfit == D::Outfit::Tunic || d.outfit == D::Outfit::Gi ? m.cloth2 : m.cloth;
    pb.part();
    pb.capsule(shoulder, 7, elbow, 6, sleeve);
    pb.capsule(elbow, 6, hand, wide ? 8 : 5, sleeve);
    if (wide || d.has_trim) {
        pb.part(false);
        // The cuff is a capsule just one pixel long at the wrist, as thick as the sleeve there.
        // Wide sleeves always get it in the second colour, narrow ones only when the design has
        // trim.
        pb.capsule({hand.x, hand.y - 1}, wide ? 8 : 5, hand, wide ? 8 : 5, wide ? m.cloth2 : m.trim, S::Flat);
    }
    if (d.outfit == D::Outfit::Armor) {
        // The bracer covers only the forearm, stopping 4 pixels short of both elbow and wrist so
        // that cloth shows at each end.
        pb.part();
        pb.capsule({elbow.x, elbow.y + 4}, 5, {hand.x, hand.y - 4}, 5, d.rarity == 4 ? m.gold : m.metal);
    }
}

// Separate from standArm because the weapon goes between them: over the sleeve but under the
// fingers. The shoulder offset and the small step outward must match standArm for the hand to meet
// the wrist.
void standHand(PaintBuffer& pb, const D& d, const Mats& m, bool right, bool raised) {
    const float sh = d.broad ? 4 : (d.feminine ? -2 : 0);
    const float sx = right ? 68 + sh : 28 - sh, dir = right ? 1.0f : -1.0f;
    const Vec2 hand = raised ? Vec2{sx + dir * 2, 112} : Vec2{sx + dir * 1, 124};
    pb.part();
    // Fist fighters have no weapon shape, so the larger leather glove is what shows their weapon;
    // armour gets gloves of normal size.
    const bool glove = d.outfit == D::Outfit::Armor || d.weapon == D::Weapon::Fist;
    pb.circle(hand.x, hand.y, d.weapon == D::Weapon::Fist ? 6 : 4.5f, glove ? m.leather : m.skin);
}

void standWeapon(PaintBuffer& pb, const D& d, const Mats& m) {
    using W = D::Weapon;
    const int metal = weaponMetal(d, m);
    // The grip. It lies 3 pixels right of the raised right hand for each build: 77 against 74 when
    // broad, 71 against 68 when feminine, 73 against 70 otherwise. Weapons measured from hx
    // therefore follow the shoulders.
    const float hx = 71 + (d.broad ? 6 : d.feminine ? 0 : 2), hy = 112;
    pb.part();
    switch (d.weapon) {
    case W::Sword:
        // With the normal build the blade runs from y 106 up to its tip at (81, 12), leaning
        // outwards to stay clear of the face.
        pb.polygon({{hx - 3, hy - 6}, {hx + 5, 16}, {hx + 8, 12}, {hx + 9, 18}, {hx + 3, hy - 6}}, metal,
                   S::Bevel, 1);
        pb.part(false);
        pb.line({hx, hy - 8}, {hx + 7, 18}, metal, 4);
        pb.part();
        pb.rect(hx - 8, hy - 8, 16, 4, d.has_trim ? m.trim : m.leather, S::Bevel);
        pb.capsule({hx, hy - 4}, 2, {hx, hy + 8}, 2, m.leather);
        // From rarity 3 the pommel becomes a gem, in step with the brooch in standTorso.
        pb.circle(hx, hy + 9, 2.5f, d.rarity >= 3 ? m.gem : metal);
        break;
    case W::Katana:
        // The guard is gold for every rarity, unlike the sword's crossguard, which depends on
        // trim.
        pb.capsule({hx, hy - 6}, 2, {hx + 12, 18}, 1.5f, metal, S::Cylinder, 1);
        pb.part();
        pb.ellipse(hx, hy - 6, 5, 2, m.gold);
        pb.capsule({hx, hy - 4}, 2, {hx - 1, hy + 10}, 2, m.cloth2);
        break;
    case W::Dagger:
        pb.polygon({{hx - 2, hy - 4}, {hx + 4, hy - 28}, {hx + 3, hy - 4}}, metal, S::Bevel, 1);
        pb.part();
        pb.rect(hx - 5, hy - 6, 10, 3, m.leather, S::Bevel);
        break;
    case W::Staff:
    case W::Wand: {
        const bool staff = d.weapon == W::Staff;
        // Staff and wand share the painting and differ in their ends. The staff reaches from the
        // lower edge to y 16, the wand only from y 118 to y 74. Ring, gem and prongs are placed
        // from top, so they move with it.
        const Vec2 top = staff ? Vec2{hx + 4, 16} : Vec2{hx + 10, 74};
        pb.capsule({hx - 1, staff ? 128.0f : hy + 6}, 2.5f, top, 2.5f, d.rarity >= 3 ? m.cloth2 : m.wood);
        pb.part();
        if (d.has_trim) pb.ellipse(top.x, top.y + 4, 5, 3, m.trim);
        pb.part();
        pb.circle(top.x, top.y - 2, staff ? 6 : 4, m.gem, S::Round, 1);
        // Two prongs hold the gem of better staffs; they lean inwards towards it from both sides.
        if (staff && d.rarity >= 2) {
            pb.part();
            pb.capsule({top.x - 7, top.y + 2}, 1.5f, {top.x - 5, top.y - 8}, 1, metal);
            pb.capsule({top.x + 7, top.y + 2}, 1.5f, {top.x + 5, top.y - 8}, 1, metal);
        }
        break;
    }
    case W::Spear:
        pb.capsule({hx - 2, 128}, 2, {hx + 6, 14}, 2, m.wood);
        pb.part();
        // The point reaches y 0, the first row of the picture, so there is no room to lengthen the
        // spear.
        pb.polygon({{hx + 2, 20}, {hx + 7, 0}, {hx + 11, 20}, {hx + 7, 24}}, metal, S::Bevel, 1);
        pb.part();
        pb.circle(hx + 6, 26, 3, m.cloth);
        break;
    case W::Axe:
        pb.capsule({hx, 126}, 2.5f, {hx + 4, 34}, 2.5f, m.wood);
        pb.part();
        pb.polygon({{hx + 4, 36}, {hx + 18, 24}, {hx + 22, 44}, {hx + 18, 62}, {hx + 4, 52}}, metal,
                   S::Bevel);
        break;
    case W::Hammer:
        pb.capsule({hx, 126}, 2.5f, {hx + 2, 44}, 2.5f, m.wood);
        pb.part();
        pb.rect(hx - 10, 30, 24, 16, metal, S::Bevel);
        if (d.has_trim) {
            pb.part(false);
            pb.rect(hx - 10, 36, 24, 3, m.trim, S::Flat, 1);
        }
        break;
    // Three limbs make the curve. The string is a straight line at hx + 6, where both ends of the
    // bow lie, so those three x values must stay equal.
    case W::Bow:
        pb.capsule({hx + 6, 30}, 2, {hx + 14, 60}, 2.5f, m.wood);
        pb.capsule({hx + 14, 60}, 2.5f, {hx + 14, 82}, 2.5f, m.wood);
        pb.capsule({hx + 14, 82}, 2.5f, {hx + 6, 112}, 2, m.wood);
        pb.part(false, false);
        pb.line({hx + 6, 30}, {hx + 6, 112}, m.white, 2);
        break;
    case W::Book:
        // Held at the hip, spine towards the body.
        pb.polygon({{hx - 8, 94}, {hx + 10, 92}, {hx + 12, 114}, {hx - 6, 116}}, m.cloth, S::Bevel);
        pb.part();
        pb.polygon({{hx + 10, 93}, {hx + 13, 95}, {hx + 15, 115}, {hx + 12, 114}}, m.white, S::Flat);
        pb.part(false);
        pb.circle(hx + 2, 104, 3, d.has_trim ? m.trim : m.gem, S::Flat, 2);
        pb.line({hx - 6, 96}, {hx + 9, 94}, d.has_trim ? m.trim : m.cloth2, 2);
        break;
    case W::Shield:
        // The shield sits at fixed coordinates on the left of the picture, not at the grip.
        // paintStand raises the left arm for this weapon so that its hand meets the shield; the
        // right hand gets a slim blade.
        pb.polygon({{8, 84}, {34, 84}, {34, 104}, {21, 122}, {8, 104}}, m.cloth, S::Bevel);
        pb.part(false);
        pb.polygon({{18, 88}, {24, 88}, {24, 110}, {18, 110}}, d.has_trim ? m.trim : m.metal, S::Flat, 1);
        pb.polygon({{12, 95}, {30, 95}, {30, 100}, {12, 100}}, d.has_trim ? m.trim : m.metal, S::Flat, 1);
        pb.part();
        pb.capsule({hx - 2, hy - 4}, 2, {hx + 6, 40}, 2, metal, S::Cylinder, 1);
        pb.rect(hx - 6, hy - 6, 12, 3, m.leather, S::Bevel);
        break;
    case W::Scythe:
        pb.capsule({hx, 126}, 2, {hx + 4, 10}, 2, d.rarity >= 3 ? m.cloth2 : m.wood);
        pb.part();
        // The blade sweeps left over the head, from hx + 4 to hx - 40, which is x 33 for the
        // normal build. This works because paintStand paints the scythe before the head, so hair
        // and hat cover it.
        pb.polygon({{hx + 4, 12}, {hx - 16, 4}, {hx - 40, 14}, {hx - 24, 12}, {hx - 4, 20}}, metal, S::Bevel,
                   1);
        break;
    case W::Lute:
        // Held across the body at fixed coordinates, so it does not follow the build. The body of
        // the lute covers the lower end of its neck.
        pb.capsule({60, 104}, 3, {84, 70}, 2, m.wood);
        pb.part();
        pb.ellipse(58, 108, 11, 9, m.wood, S::Round, 1);
        pb.part(false);
        pb.circle(58, 107, 2.5f, m.leather, S::Flat, 0);
        break;
    // Nothing to draw; standHand paints the glove.
    case W::Fist:
        break;
    }
}

void standFace(PaintBuffer& pb, const D& d, const Mats& m) {
    // Ears first, then the face over them.
    pb.part();
    if (d.elf_ears) {
        pb.polygon({{35, 42}, {22, 32}, {34, 52}}, m.skin, S::Flat);
        pb.polygon({{61, 42}, {74, 32}, {62, 52}}, m.skin, S::Flat, -1);
    } else {
        pb.ellipse(33, 46, 3.5f, 4.5f, m.skin, S::Flat);
        pb.ellipse(63, 46, 3.5f, 4.5f, m.skin, S::Flat, -1);
    }
    pb.part();
    pb.ellipse(48, 43, 15, 15, m.skin, S::Flat);
    // Widens the round head into cheeks and a chin that ends at y 59. The mouth, beard and glasses
    // are placed by this shape.
    pb.polygon({{33.5f, 44}, {62.5f, 44}, {59, 53}, {52, 59}, {44, 59}, {37, 53}}, m.skin, S::Flat);
    // Soft shading down the right cheek and under the chin.
    pb.shadeEllipse(64, 50, 6, 12, -1);
    if (d.beard) {
        pb.part();
        // The beard goes on before the mouth, and the cut leaves an opening around (48, 56), where
        // the mouth pixels are set further down.
        pb.polygon({{36, 50}, {44, 56}, {52, 56}, {60, 50}, {58, 62}, {48, 70}, {38, 62}}, m.hair, S::Bevel);
        pb.cutEllipse(48, 56, 4, 1.5f);
    }

    pb.part(false, false);
    // Eyes: lash line, white, iris with pupil and highlight.
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the eye on the left of the picture. Both eyes are built around their own
        // centre (ex, ey), 12 pixels apart, and the glasses below rely on the same two centres.
        const int ex = side == 0 ? 42 : 54, ey = 48;
        const int slant = d.eye_shape == D::EyeShape::Sharp ? (side == 0 ? 1 : -1) : 0;
        if (d.mark == D::Mark::EyePatch && side == 1) {
            pb.ellipse(ex + 0.5f, ey, 4.5f, 4, m.ink, S::Flat, 1);
            pb.line({static_cast<float>(ex - 4), 38}, {static_cast<float>(ex + 9), 46}, m.ink, 1);
            // Skips the rest of this eye, brow included, as the patch and its strap take the
            // place.
            continue;
        }
        // First row of the eyeball. An open eye fills rows 45 to 50; a sleepy one starts at 47.
        const int top = d.eye_shape == D::EyeShape::Sleepy ? ey - 1 : ey - 3;
        for (int x = ex - 2; x <= ex + 2; ++x)
            for (int y = top; y <= ey + 2; ++y) {
                const bool irisCol = x >= ex - 1 && x <= ex + 1;
                // Five columns: the outer two white, the middle three iris. The iris is darkest in
                // its first row, as if shaded by the lid, and lightest in the last two.
                pb.pixel(x, y, irisCol ? m.iris : m.white,
                         irisCol ? (y <= top      ? 1
                                    : y >= ey + 1 ? 3
                                                  : 2)
                                 : 3);
            }
        pb.pixel(ex, ey, m.ink, 1);
        pb.pixel(ex, ey - 1, m.ink, 1);
        // The highlight is set after the iris and pupil so that it stays on top of them.
        pb.pixel(ex - 1, top, m.white, 4);
        pb.pixel(ex - 1, top + 1, m.white, 4);
        for (int x = ex - 3; x <= ex + 3; ++x) {
            const int lift = slant * (x - ex) / 3;
            pb.pixel(x, top - 1 + lift * (side == 0 ? -1 : 1), m.ink, 1);
        }
        // The lid is drawn over the first row again, which hides the highlight and pupil pixels
        // there and leaves rows 48 to 50 open.
        if (d.eye_shape == D::EyeShape::Sleepy)
            for (int x = ex - 2; x <= ex + 2; ++x)
                pb.pixel(x, top, m.ink, 2);
        // Two extra lash pixels at the outer corner, mirrored between the eyes.
        if (d.feminine) {
            pb.pixel(side == 0 ? ex - 3 : ex + 3, top, m.ink, 1);
            pb.pixel(side == 0 ? ex - 4 : ex + 4, top - 1, m.ink, 1);
        }
        // Eyebrow.
        const int by = top - 3;
        for (int x = ex - 2; x <= ex + 2; ++x) {
            const int tilt =
                d.eye_shape == D::EyeShape::Sharp ? ((side == 0 ? (x - ex) : (ex - x)) > 0 ? 1 : 0) : 0;
            // For sharp eyes the half of the brow nearest the nose drops one pixel, which gives a
            // frown. On the left eye these are x 43 and 44, at y 43 rather than 42.
            pb.pixel(x, by + tilt, m.ink, 2);
        }
    }
    // Nose and mouth.
    pb.pixel(49, 53, m.skin, 1);
    switch (d.mouth) {
    case D::Mouth::Smile:
        pb.pixel(46, 56, m.ink, 2);
        pb.pixel(47, 57, m.ink, 2);
        pb.pixel(48, 57, m.ink, 2);
        pb.pixel(49, 57, m.ink, 2);
        pb.pixel(50, 56, m.ink, 2);
        break;
    case D::Mouth::Neutral:
        pb.pixel(47, 57, m.ink, 2);
        pb.pixel(48, 57, m.ink, 2);
        pb.pixel(49, 57, m.ink, 2);
        break;
    case D::Mouth::Grin:
        for (int x = 46; x <= 50; ++x)
            pb.pixel(x, 56, m.ink, 2);
        for (int x = 47; x <= 49; ++x)
            pb.pixel(x, 57, m.mouth, 2);
        // A single ink pixel under the red row closes the open mouth to a rounded shape.
        pb.pixel(48, 58, m.ink, 2);
        break;
    case D::Mouth::Smirk:
        pb.pixel(47, 57, m.ink, 2);
        pb.pixel(48, 57, m.ink, 2);
        pb.pixel(49, 57, m.ink, 2);
        // The same line as the neutral mouth, with one corner raised.
        pb.pixel(50, 56, m.ink, 2);
        break;
    }
    if (d.mark == D::Mark::Blush) {
        // Three pixels on each cheek, just below the eyes.
        for (int x : {38, 39, 40, 56, 57, 58})
            pb.pixel(x, 53, m.blush, 3);
    } else if (d.mark == D::Mark::Scar) {
        pb.line({38, 48}, {42, 54}, m.mouth, 1);
    } else if (d.mark == D::Mark::Glasses) {
        for (int side = 0; side < 2; ++side) {
            const int ex = side == 0 ? 42 : 54;
            // Each frame is a square reaching 4 pixels from the eye centre, 9 by 9 in all. The
            // bridge joins x 46 and x 50, the inner edges of the two frames.
            for (int x = ex - 4; x <= ex + 4; ++x) {
                pb.pixel(x, 44, m.ink, 1);
                pb.pixel(x, 52, m.ink, 1);
            }
            for (int y = 44; y <= 52; ++y) {
                pb.pixel(ex - 4, y, m.ink, 1);
                pb.pixel(ex + 4, y, m.ink, 1);
            }
        }
        pb.line({46, 47}, {50, 47}, m.ink, 1);
    }
}

void standFrontHair(PaintBuffer& pb, const D& d, const Mats& m) {
    using B = D::Bangs;
    using H = D::HairStyle;
    pb.part();
    if (d.hair_style == H::Buzz) {
        pb.ellipse(48, 34, 16.5f, 9, m.hair, S::Round);
        // A buzz cut ends here: no fringe, side locks or light band.
        return;
    }
    // Crown of the head.
    pb.ellipse(48, 35, 17.5f, 12, m.hair, S::Round);
    // Fringe strands, their tips along the brow.
    std::vector<Vec2> tips;
    switch (d.bangs) {
    case B::Straight:
        // Seven tips 5 pixels apart, from x 33 to 63, alternating between y 39 and 41 for a
        // slightly uneven edge.
        for (int i = 0; i <= 6; ++i)
            tips.push_back({33.0f + i * 5, i % 2 ? 41.0f : 39.0f});
        break;
    case B::Parted:
        // The middle tips are the highest, so the forehead shows between two curtains of hair.
        tips = {{33, 50}, {37, 43}, {42, 37}, {47, 34}, {49, 34}, {54, 37}, {59, 43}, {63, 50}};
        break;
    case B::Side:
        tips = {{33, 47}, {38, 42}, {43, 41}, {48, 40}, {53, 38}, {58, 36}, {63, 38}};
        break;
    case B::Spiky:
        tips = {{32, 46}, {37, 39}, {42, 42}, {47, 37}, {52, 41}, {57, 38}, {63, 46}};
        break;
    }
    // Each neighbouring pair of tips forms one piece of fringe, so seven tips give six. Testing i
    // + 1 against the size keeps the second index in range.
    for (size_t i = 0; i + 1 < tips.size(); ++i) {
        const Vec2 a = tips[i], b = tips[i + 1];
        // The notch between two tips lies halfway across and 5 pixels above the higher one. For
        // tips (33, 39) and (38, 41) it is (35.5, 34).
        const Vec2 c{(a.x + b.x) * 0.5f, std::min(a.y, b.y) - 5};
        pb.polygon({{a.x - 1, 30}, {b.x + 1, 30}, b, c, a}, m.hair, S::Flat, 0);
    }
    // Closes the root of the fringe into one band, since the notches would otherwise let the
    // forehead show high up.
    pb.polygon({{31, 30}, {65, 30}, {65, 36}, {31, 36}}, m.hair, S::Flat, 0);
    // Side locks framing the face.
    const float lockEnd = longHair(d.hair_style) ? 74 : (d.hair_style == H::Bob ? 60 : 54);
    pb.capsule({32, 36}, 4, {31, lockEnd}, 2, m.hair);
    pb.capsule({64, 36}, 4, {65, lockEnd}, 2, m.hair, S::Cylinder, -1);
    // A light band across the crown.
    pb.part(false, false);
    // Integer division turns the curve into steps: y 27 around x 43, 28 from 5 pixels away and 29
    // at both ends.
    for (int x = 36; x <= 50; ++x)
        pb.pixel(x, 27 + (x - 43) * (x - 43) / 24, m.hair, 4);
    if (d.hair_style == H::Braid) {
        pb.part();
        // The braid falls in front of the shoulder here, narrowing slightly towards the middle,
        // and ends in a tie of cloth colour. This layer comes after the torso, which is why it is
        // not part of standBackHair.
        for (int i = 0; i < 6; ++i)
            pb.ellipse(62 - i * 0.5f, 58 + i * 8, 4.5f, 5, m.hair);
        pb.part();
        pb.circle(60, 106, 3, m.cloth);
    }
}

// The last layer of the figure, so hats cover hair and fringe. The shapes assume the head position
// used by standFace and standFrontHair.
void standHeadgear(PaintBuffer& pb, const D& d, const Mats& m) {
    using G = D::Headgear;
    const int gold = m.gold;
    // Colour for the bands of wizard hat and feather cap: gold at rarity 4, then the trim, or the
    // hat's own colour when there is no trim.
    const int band = d.rarity == 4 ? gold : d.has_trim ? m.trim : m.hat;
    pb.part();
    switch (d.headgear) {
    case G::None:
        break;
    case G::Bandana:
    case G::Headband:
        // Bandana and headband share this strip and its two loose ends; a headband can also carry
        // a gem.
        pb.polygon({{30, 30}, {66, 30}, {66, 36}, {30, 36}}, m.hat, S::Bevel);
        pb.part();
        pb.capsule({66, 34}, 2.5f, {76, 44}, 1.5f, m.hat);
        pb.capsule({66, 34}, 2.5f, {78, 36}, 1.5f, m.hat);
        if (d.headgear == G::Headband && d.has_trim) {
            pb.part();
            pb.circle(48, 33, 2.5f, m.gem);
        }
        break;
    case G::Hood:
        // The outline runs over the outside of the hood and back along its inner edge, so the face
        // stays open. The trim lines below follow that inner edge point by point and must move
        // with it.
        pb.polygon({{26, 46},
                    {30, 26},
                    {48, 16},
                    {66, 26},
                    {70, 46},
                    {66, 40},
                    {60, 30},
                    {48, 26},
                    {36, 30},
                    {30, 40}},
                   m.hat, S::Bevel);
        if (d.has_trim) {
            pb.part(false);
            pb.line({30, 40}, {36, 30}, m.trim, 3);
            pb.line({36, 30}, {48, 26}, m.trim, 3);
            pb.line({48, 26}, {60, 30}, m.trim, 3);
            pb.line({60, 30}, {66, 40}, m.trim, 3);
        }
        break;
    case G::WizardHat:
        pb.ellipse(48, 28, 30, 6, m.hat, S::Round);
        pb.part();
        pb.polygon({{32, 28}, {64, 28}, {58, 10}, {66, 0}, {52, 6}, {44, 12}}, m.hat, S::Bevel);
        pb.part();
        pb.polygon({{33, 23}, {63, 23}, {64, 28}, {32, 28}}, band, S::Bevel);
        if (d.rarity >= 2) {
            pb.part();
            pb.circle(48, 25, 3, m.gem, S::Round, 1);
        }
        break;
    case G::Helmet: {
        const int plate = d.rarity == 4 ? gold : m.metal;
        pb.ellipse(48, 33, 20, 14, plate, S::Round);
        // The dome is a full ellipse down to y 47. Cutting it from y 38 keeps the eyes free, and
        // the rim painted next hides the straight cut edge.
        pb.cutPolygon({{20, 38}, {76, 38}, {76, 60}, {20, 60}});
        pb.part();
        pb.rect(28, 34, 40, 5, plate, S::Bevel);
        pb.part();
        // Nose guard, ending at y 46 between the eyes.
        pb.rect(46, 36, 4, 10, plate, S::Bevel);
        // The plume comes with rarity 2, the gem with rarity 3, so a helmet shows its rank in
        // steps.
        if (d.rarity >= 2) {
            pb.part();
            pb.capsule({48, 20}, 3, {34, 4}, 2, m.cloth, S::Cylinder);
            pb.capsule({48, 20}, 3, {56, 6}, 2, m.cloth, S::Cylinder, -1);
        }
        if (d.rarity >= 3) {
            pb.part();
            pb.circle(48, 30, 2.5f, m.gem, S::Round, 1);
        }
        break;
    }
    case G::Circlet:
    case G::Tiara:
        pb.part(false);
        // Circlet and tiara share the ring, which turns to gold from rarity 3. The tiara's peak is
        // always gold, and its gem sits 4 pixels higher to rest on that peak.
        pb.line({32, 33}, {64, 33}, d.rarity >= 3 ? gold : m.metal, 3);
        pb.line({33, 34}, {63, 34}, d.rarity >= 3 ? gold : m.metal, 2);
        pb.part();
        if (d.headgear == G::Tiara) {
            pb.polygon({{42, 33}, {45, 26}, {48, 22}, {51, 26}, {54, 33}}, gold, S::Bevel);
            pb.part();
        }
        pb.circle(48, d.headgear == G::Tiara ? 29 : 33, 2.5f, m.gem, S::Round, 1);
        break;
    case G::Crown:
        pb.polygon({{34, 28}, {34, 14}, {40, 22}, {44, 10}, {48, 20}, {52, 10}, {56, 22}, {62, 14}, {62, 28}},
                   gold, S::Bevel);
        pb.part();
        pb.rect(34, 24, 28, 5, gold, S::Bevel, 1);
        pb.part();
        pb.circle(48, 26, 2.5f, m.gem, S::Round, 1);
        // These colours are needed nowhere else, so they are made on the spot and not kept in
        // Mats.
        pb.circle(40, 26, 1.5f, pb.material(Hue::GemBlue), S::Round, 1);
        pb.circle(56, 26, 1.5f, pb.material(Hue::GemGreen), S::Round, 1);
        break;
    case G::Horns: {
        const int horn = pb.material(d.rarity >= 3 ? Hue::Shadow : Hue::Bone);
        pb.capsule({36, 28}, 4, {28, 14}, 2.5f, horn);
        pb.capsule({28, 14}, 2.5f, {30, 4}, 1, horn);
        pb.capsule({60, 28}, 4, {68, 14}, 2.5f, horn);
        pb.capsule({68, 14}, 2.5f, {66, 4}, 1, horn);
        break;
    }
    case G::CatEars: {
        // The ears use the hair material so that they seem to grow from the head; the inner ear is
        // pink.
        pb.polygon({{32, 30}, {34, 10}, {46, 24}}, m.hair, S::Bevel);
        pb.polygon({{64, 30}, {62, 10}, {50, 24}}, m.hair, S::Bevel);
        pb.part(false, false);
        pb.polygon({{35, 25}, {36, 15}, {42, 23}}, m.blush, S::Flat, 0);
        pb.polygon({{61, 25}, {60, 15}, {54, 23}}, m.blush, S::Flat, 0);
        break;
    }
    case G::Ribbon:
        pb.polygon({{60, 24}, {72, 16}, {72, 32}}, m.hat, S::Bevel);
        pb.polygon({{60, 24}, {50, 14}, {50, 30}}, m.hat, S::Bevel);
        pb.part();
        pb.circle(60, 24, 3, m.hat, S::Round, 1);
        break;
    case G::FeatherCap:
        pb.ellipse(46, 27, 20, 8, m.hat, S::Round);
        pb.part();
        pb.rect(28, 28, 36, 4, band, S::Bevel);
        pb.part();
        // The feather turns from red to white from rarity 3.
        pb.capsule({60, 26}, 2.5f, {78, 6}, 1, pb.material(d.rarity >= 3 ? Hue::White : Hue::Red));
        break;
    }
}

// Puts the layers together from back to front. Cape and back hair come before the body, the face
// before the fringe, and headgear last; changing this order changes what hides what.
Image paintStand(const D& d) {
    PaintBuffer pb(96, 128);
    const Mats m = makeMats(pb, d);
    standCapeBack(pb, d, m);
    standBackHair(pb, d, m);
    // Long weapons are painted before the torso, so the body and head stand in front of shaft, bow
    // or scythe blade. The others go over the sleeves. In both cases the hands follow later and
    // close over the grip.
    const bool longWeapon = d.weapon == D::Weapon::Staff || d.weapon == D::Weapon::Spear ||
                            d.weapon == D::Weapon::Scythe || d.weapon == D::Weapon::Axe ||
                            d.weapon == D::Weapon::Hammer || d.weapon == D::Weapon::Bow;
    if (longWeapon) standWeapon(pb, d, m);
    standTorso(pb, d, m);
    // The left arm is raised only to hold a shield, while the right arm is always raised to the
    // grip. The standHand calls below must be given the same values.
    standArm(pb, d, m, false, d.weapon == D::Weapon::Shield);
    standArm(pb, d, m, true, true);
    if (!longWeapon) standWeapon(pb, d, m);
    standHand(pb, d, m, false, d.weapon == D::Weapon::Shield);
    standHand(pb, d, m, true, true);
    standFace(pb, d, m);
    standFrontHair(pb, d, m);
    standHeadgear(pb, d, m);
    Image img = pb.render(2, true);
    // Star5 characters shine.
    if (d.rarity == 4) {
        // Seeded by texture id under a name of its own, so a character keeps its sparkles from run
        // to run, apart from the draws that made its design.
        Rng rng(Rng::seedFor("chara-sparkle", d.texutre_id));
        const Rgba c = hex(0xfff2a8);
        for (int i = 0; i < 6; ++i) {
            const int x = rng.range(4, 92), y = rng.range(4, 80);
            // Sparkles belong to the empty background. A spot that hits the figure is dropped
            // without another try, so there may be fewer than six.
            if (img.get(x, y).a != 0) continue;
            img.set(x, y, c);
            // Even sparkles have arms of one pixel, odd ones of two, fading from alpha 200 to 100.
            // The margin of 4 in the ranges above keeps the arms inside the picture.
            for (int k = 1; k <= (i % 2) + 1; ++k) {
                img.blend(x - k, y, withAlpha(c, static_cast<uint8_t>(200 / k)));
                img.blend(x + k, y, withAlpha(c, static_cast<uint8_t>(200 / k)));
                img.blend(x, y - k, withAlpha(c, static_cast<uint8_t>(200 / k)));
                img.blend(x, y + k, withAlpha(c, static_cast<uint8_t>(200 / k)));
            }
        }
    }
    return img;
}

} // namespace

// The design is only read; each call paints a new picture, and equal designs give equal pictures.
Image CharacterGenerator::stand(const CharacterDesign& d) {
    return paintStand(d);
}

namespace {

// ---------------------------------------------------------------------------------------------------
// The small figure, facing right (32×32 design units; the head is big, chibi style).

void chibiBackHair(PaintBuffer& pb, const D& d, const Mats& m) {
    using H = D::HairStyle;
    // The small counterpart of standBackHair. As the figure faces right, the hair hangs on the
    // left, and the closing ellipse again gives every style the back of the head.
    pb.part();
    switch (d.hair_style) {
    case H::Long:
    case H::Wavy:
        pb.polygon({{9, 8}, {16, 8}, {15, 22}, {8, 23}, {7, 15}}, m.hair, S::Bevel);
        break;
    case H::TwinTails:
        pb.capsule({10, 7}, 2.5f, {5, 19}, 1.8f, m.hair);
        pb.capsule({13, 5}, 2, {9, 20}, 1.5f, m.hair, S::Cylinder, -1);
        break;
    case H::Ponytail:
        pb.capsule({9, 7}, 2.5f, {4, 15}, 1.5f, m.hair);
        break;
    case H::Bun:
        pb.circle(11, 4, 3, m.hair);
        break;
    case H::Braid:
        pb.capsule({10, 10}, 2, {9, 20}, 1.5f, m.hair);
        break;
    case H::Curly:
        pb.circle(10, 8, 4, m.hair);
        pb.circle(10, 13, 3.5f, m.hair);
        pb.circle(15, 4.5f, 4, m.hair);
        break;
    case H::Bob:
        pb.ellipse(14, 12, 7, 6, m.hair);
        break;
    case H::Spiky:
        pb.polygon({{10, 6}, {4, 5}, {9, 10}, {3, 12}, {10, 14}}, m.hair, S::Flat);
        pb.polygon({{12, 5}, {12, 0}, {16, 4}, {19, 0}, {20, 5}}, m.hair, S::Flat);
        break;
    default:
        break;
    }
    pb.ellipse(15, 10, 7.5f, 7, m.hair);
}

void chibiBody(PaintBuffer& pb, const D& d, const Mats& m, float bob) {
    using O = D::Outfit;
    // Floor-length outfits: no legs or shoes are painted, and the hem reaches the ground.
    const bool robe = d.outfit == O::Robe || d.outfit == O::Priest || d.outfit == O::Dress;
    // Legs stay planted; the body above bobs.
    pb.setTransform(0, 0);
    pb.part();
    if (!robe) {
        pb.capsule({13, 23}, 1.8f, {12.5f, 28.5f}, 1.6f, m.cloth2);
        pb.capsule({18, 23}, 1.8f, {18.5f, 28.5f}, 1.6f, m.cloth2, S::Cylinder, -1);
        pb.part();
        pb.ellipse(12.5f, 29, 2.2f, 1.3f, m.leather, S::Flat);
        pb.ellipse(19.5f, 29, 2.4f, 1.3f, m.leather, S::Flat);
    }
    pb.setTransform(0, bob);
    if (d.cape) {
        pb.part();
        // Under a robe the cape's lower corner is moved up by bob, which cancels the transform and
        // keeps it at y 29 in both frames.
        pb.polygon({{12, 16}, {17, 16}, {13, robe ? 29.0f - bob : 26.0f}, {5, 27}}, m.cape, S::Bevel, -1);
    }
    // Back arm.
    pb.part();
    pb.capsule({12.5f, 18}, 1.8f, {11, 22.5f}, 1.6f, d.outfit == O::Tunic ? m.cloth2 : m.cloth, S::Cylinder,
               -1);
    pb.part();
    // Priest and gi have the second colour as their base, as in standTorso, so the small figure
    // matches the standing one.
    const int torso = d.outfit == O::Priest || d.outfit == O::Gi ? m.cloth2 : m.cloth;
    // Subtracting bob keeps the hem at y 29.5 while the shoulders move: in frame 1 the corner is
    // given as 28.5 and the transform adds 1. The robe and priest strips below are shortened in
    // the same way.
    if (robe)
        pb.polygon({{12, 16}, {20, 16}, {22.5f, 29.5f - bob}, {9.5f, 29.5f - bob}}, torso, S::Bevel);
    else
        pb.polygon({{12, 16}, {20, 16}, {21, 24}, {11, 24}}, torso, S::Bevel);
    pb.part(false);
    switch (d.outfit) {
    case O::Tunic:
        pb.rect(16, 16, 4.5f, 8, m.cloth2, S::Flat);
        pb.rect(11, 21.5f, 10, 1.5f, m.leather, S::Flat);
        break;
    case O::Armor:
        pb.rect(13, 16.5f, 7, 5, d.rarity == 4 ? m.gold : m.metal, S::Bevel);
        pb.rect(11, 21.5f, 10, 1.5f, m.leather, S::Flat);
        break;
    case O::Robe:
        pb.rect(17, 17, 1.5f, 12.5f - bob, d.has_trim ? m.trim : m.cloth2, S::Flat);
        break;
    case O::Priest:
        pb.rect(17, 16, 2, 13.5f - bob, m.cloth, S::Flat);
        break;
    case O::Dress:
        pb.rect(11.5f, 20.5f, 9.5f, 1.5f, d.has_trim ? m.trim : m.cloth2, S::Flat);
        break;
    case O::Coat:
        pb.rect(18, 16, 1.5f, 8, m.cloth2, S::Flat);
        pb.rect(11, 22, 10, 1, m.leather, S::Flat);
        break;
    case O::Gi:
        pb.rect(11, 21, 10, 2, m.cloth, S::Flat);
        break;
    case O::Ninja:
        pb.rect(11, 21.5f, 10, 1.5f, m.cloth2, S::Flat);
        break;
    }
    // The same condition as for the shoulder plates in standTorso; seen from the side, one plate
    // is enough.
    if (d.outfit == O::Armor || (d.role == D::Role::Warrior && d.rarity >= 2)) {
        pb.part();
        pb.ellipse(16, 16.5f, 3, 2, d.rarity == 4 ? m.gold : m.metal);
    }
}

// Paints the weapon and then the front arm and hand over its grip near (22.5, 20.5). Because the
// arm is part of this, the function is needed even for fist fighters, who have no weapon shape.
void chibiWeapon(PaintBuffer& pb, const D& d, const Mats& m) {
    using W = D::Weapon;
    const int metal = weaponMetal(d, m);
    pb.part();
    switch (d.weapon) {
    case W::Sword:
    case W::Katana:
        // Sword and katana share the blade at this size and differ only in the guard.
        pb.capsule({23, 20}, 0.9f, {29, 9}, 0.7f, metal, S::Flat, 1);
        pb.part();
        pb.capsule({21.5f, 19}, 0.8f, {25, 21.5f}, 0.8f, d.weapon == W::Katana ? m.gold : m.leather, S::Flat);
        break;
    case W::Dagger:
        pb.capsule({23, 20.5f}, 0.8f, {27, 16}, 0.6f, metal, S::Flat, 1);
        break;
    case W::Staff:
    case W::Wand: {
        // The staff reaches from near the ground to above the head; the wand starts just below the
        // hand and is much shorter.
        const bool staff = d.weapon == W::Staff;
        pb.capsule({23, staff ? 28.0f : 23.0f}, 0.9f, {25, staff ? 6.0f : 15.0f}, 0.9f, m.wood, S::Flat);
        pb.part();
        pb.circle(25.2f, staff ? 5.0f : 14.5f, staff ? 2.2f : 1.6f, m.gem, S::Round, 1);
        break;
    }
    case W::Spear:
        pb.capsule({20, 28}, 0.8f, {28, 6}, 0.8f, m.wood, S::Flat);
        pb.part();
        pb.polygon({{27, 8}, {30, 1}, {30, 8.5f}}, metal, S::Flat, 1);
        break;
    case W::Axe:
        pb.capsule({22, 24}, 0.9f, {26, 10}, 0.9f, m.wood, S::Flat);
        pb.part();
        pb.polygon({{25, 10}, {30, 8}, {31, 14}, {26, 14}}, metal, S::Bevel);
        break;
    case W::Hammer:
        pb.capsule({22, 24}, 0.9f, {25, 12}, 0.9f, m.wood, S::Flat);
        pb.part();
        pb.rect(21.5f, 8, 7, 5, metal, S::Bevel);
        break;
    case W::Bow:
        pb.capsule({24, 11}, 0.8f, {27, 18}, 0.9f, m.wood, S::Flat);
        pb.capsule({27, 18}, 0.9f, {24, 26}, 0.8f, m.wood, S::Flat);
        pb.part(false, false);
        pb.line({24, 11}, {24, 26}, m.white, 3);
        break;
    case W::Book:
        pb.rect(21, 18, 5, 5, m.cloth, S::Bevel);
        pb.part();
        pb.rect(22, 19, 3, 3, m.white, S::Flat);
        break;
    case W::Shield:
        pb.capsule({23, 21}, 0.8f, {28, 12}, 0.6f, metal, S::Flat, 1);
        pb.part();
        // The shield hangs on the left, at the back arm, while the front hand holds the short
        // blade painted before it.
        pb.polygon({{6, 16}, {12, 16}, {12, 22}, {9, 25}, {6, 22}}, m.cloth, S::Bevel);
        pb.part(false);
        pb.rect(8.5f, 17, 1, 6, d.has_trim ? m.trim : m.metal, S::Flat, 1);
        break;
    case W::Scythe:
        pb.capsule({21, 28}, 0.8f, {24, 3}, 0.8f, m.wood, S::Flat);
        pb.part();
        pb.polygon({{24, 3}, {30, 5}, {31, 11}, {28, 6}}, metal, S::Flat, 1);
        break;
    case W::Lute:
        pb.capsule({20, 22}, 0.8f, {27, 15}, 0.7f, m.wood, S::Flat);
        pb.part();
        pb.ellipse(19.5f, 22, 3, 2.5f, m.wood, S::Round, 1);
        break;
    case W::Fist:
        break;
    }
    // Front arm and hand over the grip.
    pb.part();
    const int sleeve = d.outfit == D::Outfit::Tunic || d.outfit == D::Outfit::Gi ? m.cloth2 : m.cloth;
    pb.capsule({18.5f, 18}, 1.8f, {21.5f, 20.5f}, 1.5f, sleeve);
    pb.part();
    pb.circle(22.5f, 20.5f, d.weapon == W::Fist ? 2 : 1.4f, d.weapon == W::Fist ? m.leather : m.skin,
              S::Flat);
}

// Face, hair and headgear in one go, over the body and weapon. Of the marks only eye patch and
// blush are shown here, and of the mouths only the grin.
void chibiHead(PaintBuffer& pb, const D& d, const Mats& m) {
    using G = D::Headgear;
    pb.part();
    pb.ellipse(17.5f, 11.5f, 5.5f, 5.5f, m.skin, S::Flat);
    pb.ellipse(19, 13, 4.5f, 4, m.skin, S::Flat);
    if (d.elf_ears) {
        pb.part();
        pb.polygon({{13, 11}, {8, 7}, {13, 14}}, m.skin, S::Flat);
    }
    if (d.beard) {
        pb.part();
        pb.polygon({{15, 14}, {23, 14}, {21, 18}, {17, 18}}, m.hair, S::Flat);
    }
    // Eyes: two columns, the far one a little smaller.
    pb.part(false, false);
    for (const float ex : {18.0f, 21.5f}) {
        // Covers the eye nearer the front, at x 21.5, and skips its normal pixels.
        if (d.mark == D::Mark::EyePatch && ex > 20) {
            pb.rect(ex - 0.5f, 10.5f, 2, 2, m.ink, S::Flat, 1);
            continue;
        }
        // A sleepy eye is a single dark row; an open one has the dark row above and the iris
        // colour below.
        if (d.eye_shape == D::EyeShape::Sleepy) {
            pb.rect(ex, 12.5f, 1, 1, m.ink, S::Flat, 1);
            continue;
        }
        pb.rect(ex, 11.5f, 1, 1, m.ink, S::Flat, 1);
        pb.rect(ex, 12.5f, 1, 1.2f, m.iris, S::Flat, 1);
    }
    if (d.mark == D::Mark::Blush) pb.rect(22, 13.5f, 1, 1, m.blush, S::Flat, 1);
    if (d.mouth == D::Mouth::Grin) pb.rect(20, 14.5f, 1.5f, 1, m.mouth, S::Flat, 0);
    // Crown of hair and fringe over the brow.
    pb.part();
    if (d.hair_style == D::HairStyle::Buzz) {
        pb.ellipse(16, 7.5f, 6.5f, 3.5f, m.hair);
    } else {
        pb.ellipse(16, 7.5f, 7, 3.8f, m.hair);
        // The fringe follows the face to the right, with its teeth ending between y 9 and 11.5 so
        // that the eyes from y 11.5 stay visible.
        pb.polygon({{13, 7},
                    {23.5f, 7.5f},
                    {23.5f, 9},
                    {22.5f, 8.8f},
                    {21.5f, 10.5f},
                    {20, 9},
                    {18.5f, 10.5f},
                    {17, 9},
                    {15, 11.5f},
                    {13, 10}},
                   m.hair, S::Flat);
        if (d.bangs == D::Bangs::Spiky) pb.polygon({{21, 6}, {27, 7}, {23, 10}}, m.hair, S::Flat);
        // The lock in front of the ear is longer for the styles named by longHair, as in the
        // standing picture.
        pb.capsule({13.5f, 9}, 1.6f, {13.5f, longHair(d.hair_style) ? 17.0f : 14.0f}, 1.1f, m.hair);
    }
    pb.part(false, false);
    pb.line({14, 5}, {18, 5}, m.hair, 4);
    pb.part();
    const int band = d.rarity == 4 ? m.gold : d.has_trim ? m.trim : m.hat;
    switch (d.headgear) {
    case G::None:
        break;
    case G::Bandana:
    case G::Headband:
        pb.rect(10, 6.5f, 14, 2, m.hat, S::Flat);
        pb.capsule({10, 7.5f}, 1, {6, 10}, 0.6f, m.hat, S::Flat);
        break;
    case G::Hood:
        pb.polygon(
            {{8, 13}, {9, 5}, {15, 1.5f}, {22, 3}, {24.5f, 8}, {21, 6}, {15, 6.5f}, {12, 10}, {12, 16}},
            m.hat, S::Bevel);
        break;
    case G::WizardHat:
        pb.ellipse(16.5f, 6, 9, 1.8f, m.hat, S::Flat);
        pb.part();
        // The tip lies at y -1, just outside the 32-pixel frame, when bob is 0; the cat ears reach
        // as high. In frame 1 the bob moves it to y 0.
        pb.polygon({{11, 6}, {21, 6}, {16, -1}, {11, 0}}, m.hat, S::Bevel);
        pb.part(false);
        pb.rect(11.5f, 4.5f, 9.5f, 1.2f, band, S::Flat);
        break;
    case G::Helmet:
        pb.ellipse(16.5f, 7.5f, 7.5f, 5, d.rarity == 4 ? m.gold : m.metal);
        // The dome reaches down to y 12.5 and is cut at y 9, above the eyes. The rim painted next,
        // from y 7.5 to 9.3, covers the cut edge.
        pb.cutPolygon({{0, 9}, {32, 9}, {32, 20}, {0, 20}});
        pb.part();
        pb.rect(9.5f, 7.5f, 15, 1.8f, d.rarity == 4 ? m.gold : m.metal, S::Flat);
        if (d.rarity >= 2) pb.capsule({15, 3}, 1.2f, {10, 0}, 0.8f, m.cloth, S::Flat);
        break;
    case G::Circlet:
    case G::Tiara:
        pb.part(false);
        pb.line({12, 7}, {24, 8}, d.rarity >= 3 ? m.gold : m.metal, 3);
        pb.dot(23, 7, m.gem, 3);
        break;
    case G::Crown:
        pb.polygon({{12, 5}, {12, 1}, {14, 3}, {16, 0}, {18, 3}, {20, 1}, {21, 5}}, m.gold, S::Bevel);
        break;
    case G::Horns: {
        const int horn = pb.material(d.rarity >= 3 ? Hue::Shadow : Hue::Bone);
        pb.capsule({13, 5}, 1.3f, {10, 0}, 0.6f, horn);
        pb.capsule({19, 4}, 1.3f, {22, 0}, 0.6f, horn);
        break;
    }
    case G::CatEars:
        pb.polygon({{11, 6}, {11, 0}, {15, 4}}, m.hair, S::Flat);
        pb.polygon({{17, 4}, {20, -1}, {21, 5}}, m.hair, S::Flat);
        break;
    case G::Ribbon:
        pb.polygon({{10, 4}, {7, 1}, {7, 7}}, m.hat, S::Flat);
        pb.polygon({{10, 4}, {13, 1}, {13, 7}}, m.hat, S::Flat);
        break;
    case G::FeatherCap:
        pb.ellipse(15.5f, 5, 7.5f, 2.5f, m.hat, S::Round);
        pb.part();
        pb.capsule({11, 4}, 0.8f, {6, 0}, 0.5f, pb.material(d.rarity >= 3 ? Hue::White : Hue::Red), S::Flat);
        break;
    }
}

// Paints the small figure in one of two forms, chosen by scale. Exactly 1 gives the full figure
// with legs and weapon and needs ox and oy to be 0, because chibiBody sets transforms without
// them. Any other scale gives a bust.
void paintChibi(PaintBuffer& pb, const D& d, float ox, float oy, float scale, float bob) {
    const Mats m = makeMats(pb, d);
    pb.setTransform(ox, oy + bob * scale, scale);
    chibiBackHair(pb, d, m);
    // The body sets its own transform for the planted legs; restore the scaled one after.
    if (scale == 1.0f) {
        chibiBody(pb, d, m, bob);
    } else {
        // The portrait shows no legs.
        pb.setTransform(ox, oy, scale);
        pb.part();
        pb.polygon({{11, 16}, {21, 16}, {23, 30}, {9, 30}}, d.outfit == D::Outfit::Gi ? m.cloth2 : m.cloth,
                   S::Bevel);
        if (d.outfit == D::Outfit::Armor) {
            pb.part();
            pb.ellipse(16, 17, 5, 2.5f, d.rarity == 4 ? m.gold : m.metal);
        }
        if (d.cape) {
            pb.part();
            pb.circle(13, 17, 1, d.rarity == 4 ? m.gold : m.metal, S::Flat, 1);
        }
    }
    // Needed after both branches, since each has set a transform of its own; without it the head
    // could be placed apart from the hair behind it.
    pb.setTransform(ox, oy + bob * scale, scale);
    // The bust leaves out the weapon and with it the front arm.
    if (scale == 1.0f) chibiWeapon(pb, d, m);
    chibiHead(pb, d, m);
}

} // namespace

Image CharacterGenerator::dot(const CharacterDesign& d) {
    Image strip(64, 32);
    // Frame 0 is at rest. In frame 1 everything but legs and hems is one pixel lower, which reads
    // as a step when the two alternate. Each frame gets a fresh buffer, so nothing of the first
    // remains in the second.
    for (int f = 0; f < 2; ++f) {
        PaintBuffer pb(32, 32);
        paintChibi(pb, d, 0, 0, 1.0f, static_cast<float>(f));
        strip.blit(pb.render(1, false), f * 32, 0);
    }
    return strip;
}

Image CharacterGenerator::portrait(const CharacterDesign& d) {
    PaintBuffer pb(32, 32);
    const float s = 1.5f;
    // The offsets place design point (16.5, 11), the middle of the head, at (15.5, 15): 16.5 * 1.5
    // is 24.75, and the offset of -9.25 brings it to 15.5. The body runs past the lower edge and
    // is cropped at the chest.
    paintChibi(pb, d, 15.5f - 16.5f * s, 15 - 11 * s, s, 0);
    return pb.render(1, false);
}

PictureSet CharacterGenerator::generateAll() {
    PictureSet out;
    // Three pictures per design, in texture id order. The name functions do not quite match the
    // painters: the two-frame strip is stored under dotTexture and the portrait under dotSprite,
    // so take care not to swap them.
    for (const CharacterDesign& d : CharacterDesign::all()) {
        out.emplace_back(ContentManifest::standSprite(d.texutre_id), stand(d));
        out.emplace_back(ContentManifest::dotTexture(d.texutre_id), dot(d));
        out.emplace_back(ContentManifest::dotSprite(d.texutre_id), portrait(d));
    }
    return out;
}

} // namespace content

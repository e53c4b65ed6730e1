#pragma once
#include <array>

#include "content/Image.h"

namespace content {

// Five shades of one colour, darkest first: 0 outline, 1 shadow, 2 base, 3 light, 4 highlight.
// Shadows lean towards blue-violet and highlights towards warm yellow, so every ramp sits in one
// coherent palette.
struct Ramp {
    std::array<Rgba, 5> c{};
    Rgba operator[](int i) const { return c[i < 0 ? 0 : (i > 4 ? 4 : i)]; }
};

enum class Hue {
    // skin
    SkinFair,
    SkinLight,
    SkinTan,
    SkinDeep,
    SkinPale,
    SkinGreen,
    SkinBlue,
    // hair
    HairBlack,
    HairBrown,
    HairChestnut,
    HairBlonde,
    HairRed,
    HairSilver,
    HairBlue,
    HairGreen,
    HairPink,
    HairPurple,
    HairWhite,
    HairOrange,
    HairTeal,
    // cloth
    Red,
    Crimson,
    Blue,
    Navy,
    Green,
    Forest,
    Purple,
    Violet,
    Teal,
    Orange,
    Brown,
    White,
    Black,
    Grey,
    Yellow,
    Pink,
    Sky,
    Olive,
    Maroon,
    Cream,
    // materials
    Leather,
    Steel,
    DarkSteel,
    Gold,
    Bronze,
    Wood,
    DarkWood,
    Bone,
    Stone,
    Moss,
    Fire,
    Ice,
    Shadow,
    GemRed,
    GemBlue,
    GemGreen,
    GemPurple,
    EyeWhite,
    Slime,
    Lava,
    Sand,
    Mushroom,
    Night,
    Count
};

class Palette {
public:
    static const Ramp& ramp(Hue h);
    // A ramp from hue (degrees), saturation and lightness (0..1), with the house hue shift.
    static Ramp make(float hue, float sat, float light);
    // The darkest ink, used where no ramp is nearer to hand.
    static Rgba ink() { return hex(0x1a1028); }
};

} // namespace content

#pragma once
#include <vector>

#include "content/Palette.h"

namespace content {

// The look of one playable character, decided once per texture id and shared by its standing picture,
// its fighting figure and its soul-row icon.
struct CharacterDesign {
    enum class Role { Adventurer, Warrior, Knight, Mage, Ranger, Rogue, Cleric, Monk, Bard, Reaper };
    enum class HairStyle { Short, Spiky, Bob, Long, Ponytail, TwinTails, Bun, Wavy, Braid, Buzz, Curly };
    enum class Bangs { Straight, Parted, Side, Spiky };
    enum class EyeShape { Round, Sharp, Sleepy };
    enum class Mouth { Smile, Neutral, Grin, Smirk };
    enum class Headgear {
        None,
        Bandana,
        Hood,
        WizardHat,
        Helmet,
        Circlet,
        Crown,
        Horns,
        CatEars,
        Ribbon,
        FeatherCap,
        Tiara,
        Headband
    };
    enum class Outfit { Tunic, Robe, Armor, Dress, Coat, Gi, Ninja, Priest };
    enum class Weapon {
        Sword,
        Staff,
        Bow,
        Spear,
        Axe,
        Book,
        Dagger,
        Wand,
        Hammer,
        Shield,
        Katana,
        Scythe,
        Fist,
        Lute
    };
    enum class Mark { None, Scar, EyePatch, Glasses, Blush };

    int texutre_id = 0;
    int rarity = 0; // 0..4, star1..star5
    Role role = Role::Adventurer;
    Hue skin = Hue::SkinFair, hair = Hue::HairBrown, eyes = Hue::Brown;
    HairStyle hair_style = HairStyle::Short;
    Bangs bangs = Bangs::Straight;
    EyeShape eye_shape = EyeShape::Round;
    Mouth mouth = Mouth::Smile;
    Headgear headgear = Headgear::None;
    Outfit outfit = Outfit::Tunic;
    Weapon weapon = Weapon::Sword;
    Mark mark = Mark::None;
    Hue cloth = Hue::Green, cloth2 = Hue::Cream, trim = Hue::Bronze, metal = Hue::Steel, gem = Hue::GemRed;
    Hue headgear_colour = Hue::Brown;
    bool has_trim = false;
    bool cape = false;
    Hue cape_colour = Hue::Red;
    bool elf_ears = false;
    bool beard = false;
    bool broad = false;
    bool feminine = false;

    // The design of every texture id, 0 (the starting hero) to 100; rarity of texture id t is (t-1)/20.
    static const std::vector<CharacterDesign>& all();
};

} // namespace content

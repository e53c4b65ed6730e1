/*
 * Decides the look of each playable character by seeded random choice, so the same texture ids
 * give the same designs on every run. A table ties each role to the outfits, weapons and headgear
 * that suit it, and rarity selects the pool of cloth colours. The whole list is built on the first
 * call of all(), in id order, and later calls return that same list. Each id seeds its own Rng,
 * yet the designs are not independent: a shared set of used combinations can make a later
 * character draw again because of an earlier one.
 */
#include "content/CharacterDesign.h"

#include <set>
#include <tuple>

#include "content/ContentManifest.h"
#include "content/Rng.h"

namespace content {

namespace {

using D = CharacterDesign;

// The choices open to one role. Each list needs at least one entry, since all() picks one from
// each of them for every attempt.
struct RolePlan {
    D::Role role;
    std::vector<D::Outfit> outfits;
    std::vector<D::Weapon> weapons;
    std::vector<D::Headgear> headgear;
};

const std::vector<RolePlan>& plans() {
    using O = D::Outfit;
    using W = D::Weapon;
    using H = D::Headgear;
    // A role is drawn by its position here and its gear by position in the lists, so adding,
    // removing or reordering entries changes the looks of existing characters.
    static const std::vector<RolePlan> p = {
        {D::Role::Adventurer,
         {O::Tunic, O::Coat},
         {W::Sword, W::Dagger, W::Axe},
         {H::None, H::Bandana, H::Headband}},
        {D::Role::Warrior,
         {O::Armor, O::Tunic},
         {W::Axe, W::Hammer, W::Sword, W::Spear},
         {H::None, H::Helmet, H::Horns, H::Headband}},
        {D::Role::Knight, {O::Armor}, {W::Sword, W::Shield, W::Spear}, {H::None, H::Helmet, H::Circlet}},
        {D::Role::Mage,
         {O::Robe},
         {W::Staff, W::Wand, W::Book},
         {H::WizardHat, H::Hood, H::Circlet, H::None}},
        {D::Role::Ranger,
         {O::Coat, O::Tunic},
         {W::Bow, W::Dagger},
         {H::Hood, H::FeatherCap, H::None, H::CatEars}},
        {D::Role::Rogue,
         {O::Ninja, O::Coat},
         {W::Dagger, W::Katana},
         {H::Bandana, H::Hood, H::None, H::CatEars}},
        {D::Role::Cleric,
         {O::Priest, O::Dress},
         {W::Staff, W::Book, W::Wand},
         {H::Circlet, H::Ribbon, H::Tiara, H::None}},
        {D::Role::Monk, {O::Gi}, {W::Fist, W::Staff}, {H::Headband, H::None}},
        {D::Role::Bard,
         {O::Tunic, O::Dress, O::Coat},
         {W::Lute, W::Wand},
         {H::FeatherCap, H::Ribbon, H::None}},
        {D::Role::Reaper, {O::Coat, O::Robe}, {W::Scythe, W::Katana, W::Book}, {H::Hood, H::Horns, H::None}},
    };
    return p;
}

// Plainer colours for common characters, richer ones for rare ones.
const std::vector<Hue>& clothFor(int rarity) {
    static const std::vector<Hue> plain = {Hue::Brown,   Hue::Grey,   Hue::Olive, Hue::Cream,
                                           Hue::Leather, Hue::Forest, Hue::Navy,  Hue::Maroon};
    static const std::vector<Hue> mid = {Hue::Red,  Hue::Blue,   Hue::Green,  Hue::Teal,  Hue::Brown,
                                         Hue::Navy, Hue::Orange, Hue::Purple, Hue::Olive, Hue::Grey};
    static const std::vector<Hue> rich = {Hue::Crimson, Hue::Blue,   Hue::Violet, Hue::Teal,
                                          Hue::Red,     Hue::Purple, Hue::Navy,   Hue::White,
                                          Hue::Black,   Hue::Sky,    Hue::Pink,   Hue::Forest};
    // Rarity 0 takes plain, 1 and 2 take mid, 3 and above take rich. The lists are static, so the
    // returned reference stays valid while all() draws from it.
    return rarity == 0 ? plain : rarity <= 2 ? mid : rich;
}

} // namespace

const std::vector<CharacterDesign>& CharacterDesign::all() {
    static const std::vector<CharacterDesign> designs = [] {
        std::vector<CharacterDesign> v;
        // Silhouettes already taken, as outfit, weapon, headgear and hair style. Colours and face
        // are left out, so two characters that differ only in those count as the same.
        std::set<std::tuple<int, int, int, int>> seen;
        // Fair and light skin are listed twice to make them likelier: four of the seven entries.
        const std::vector<Hue> skins = {Hue::SkinFair, Hue::SkinFair, Hue::SkinLight, Hue::SkinLight,
                                        Hue::SkinTan,  Hue::SkinDeep, Hue::SkinPale};
        const std::vector<Hue> hairs = {Hue::HairBlack, Hue::HairBrown,  Hue::HairChestnut, Hue::HairBlonde,
                                        Hue::HairRed,   Hue::HairSilver, Hue::HairBlue,     Hue::HairGreen,
                                        Hue::HairPink,  Hue::HairPurple, Hue::HairWhite,    Hue::HairOrange,
                                        Hue::HairTeal};
        const std::vector<Hue> eyes = {Hue::Brown,  Hue::Blue, Hue::Green, Hue::Red,
                                       Hue::Purple, Hue::Teal, Hue::Gold,  Hue::Sky};
        const std::vector<Hue> gems = {Hue::GemRed, Hue::GemBlue, Hue::GemGreen, Hue::GemPurple};
        for (int t = 0; t < ContentManifest::kCharacterTextures; ++t) {
            D d;
            d.texutre_id = t;
            // The hero is set by hand, uses no Rng and is not entered in seen. Fields not set here
            // keep the defaults of the struct.
            if (t == 0) {
                // The starting hero: a plain young adventurer.
                d.rarity = 0;
                d.role = Role::Adventurer;
                d.skin = Hue::SkinLight;
                d.hair = Hue::HairBrown;
                d.eyes = Hue::Brown;
                d.hair_style = HairStyle::Short;
                d.bangs = Bangs::Spiky;
                d.outfit = Outfit::Tunic;
                d.weapon = Weapon::Sword;
                d.cloth = Hue::Green;
                d.cloth2 = Hue::Cream;
                d.headgear = Headgear::None;
                v.push_back(d);
                continue;
            }
            Rng rng(Rng::seedFor("chara", t));
            // Twenty ids per rarity: 1 to 20 give 0, 21 gives 1 and 81 to 100 give 4.
            d.rarity = (t - 1) / 20;
            // Draws until the combination is new. After 40 failed attempts the last draw is kept,
            // so the loop always ends but uniqueness is not guaranteed.
            for (int attempt = 0; attempt < 40; ++attempt) {
                const RolePlan& p = plans()[rng.range(0, static_cast<int>(plans().size()))];
                d.role = p.role;
                d.outfit = rng.pick(p.outfits);
                d.weapon = rng.pick(p.weapons);
                d.headgear = rng.pick(p.headgear);
                // The upper bound is exclusive, and 11 is the number of HairStyle values. This
                // bound and those for bangs, eye shape and mouth must follow their enums when a
                // value is added.
                d.hair_style = static_cast<HairStyle>(rng.range(0, 11));
                // Rare characters get the grand headgear more often.
                if (d.rarity == 4 && rng.chance(45))
                    d.headgear = rng.chance(50) ? Headgear::Crown
                                                : (rng.chance(50) ? Headgear::Tiara : Headgear::Circlet);
                // Some roles list a circlet or tiara for any rarity; the most common characters go
                // bareheaded instead.
                if (d.rarity == 0 && (d.headgear == Headgear::Circlet || d.headgear == Headgear::Tiara))
                    d.headgear = Headgear::None;
                const auto key =
                    std::make_tuple(static_cast<int>(d.outfit), static_cast<int>(d.weapon),
                                    static_cast<int>(d.headgear), static_cast<int>(d.hair_style));
                if (seen.insert(key).second) break;
            }
            d.feminine = rng.chance(50);
            if (d.outfit == Outfit::Dress) d.feminine = true;
            // Warriors, knights and monks are broad without a draw. Short-circuiting means the
            // number of draws varies, and each draw shifts the ones after it.
            d.broad = !d.feminine && (d.role == Role::Warrior || d.role == Role::Knight ||
                                      d.role == Role::Monk || rng.chance(25));
            d.skin = rng.pick(skins);
            d.hair = rng.pick(hairs);
            if (d.rarity == 0 && rng.chance(60))
                d.hair = rng.pick(
                    std::vector<Hue>{Hue::HairBlack, Hue::HairBrown, Hue::HairChestnut, Hue::HairBlonde});
            d.eyes = rng.pick(eyes);
            d.bangs = static_cast<Bangs>(rng.range(0, 4));
            d.eye_shape = static_cast<EyeShape>(rng.range(0, 3));
            d.mouth = static_cast<Mouth>(rng.range(0, 4));
            const auto& cl = clothFor(d.rarity);
            d.cloth = rng.pick(cl);
            // Redraws until the two cloth colours differ. The list holds nine different hues, so
            // there is always another one to find.
            do
                d.cloth2 =
                    rng.pick(std::vector<Hue>{Hue::Cream, Hue::White, Hue::Brown, Hue::Black, Hue::Grey,
                                              Hue::Navy, Hue::Maroon, Hue::Yellow, Hue::Sky});
            while (d.cloth2 == d.cloth);
            d.headgear_colour = rng.pick(cl);
            d.gem = rng.pick(gems);
            d.metal = d.rarity >= 3 && rng.chance(30) ? Hue::DarkSteel : Hue::Steel;
            d.has_trim = d.rarity >= 2 || (d.rarity == 1 && rng.chance(40));
            d.trim = d.rarity == 4 ? Hue::Gold : d.rarity == 3 ? Hue::Steel : Hue::Bronze;
            // Capes start at rarity 2 and grow likelier with rarity; 0 and 1 never get one.
            d.cape = d.rarity == 4   ? rng.chance(75)
                     : d.rarity == 3 ? rng.chance(55)
                                     : d.rarity == 2 && rng.chance(25);
            d.cape_colour = rng.pick(cl);
            // A cape in the cloth colour would merge with the outfit. The second colour is known
            // to differ from it after the loop above.
            if (d.cape_colour == d.cloth) d.cape_colour = d.cloth2;
            d.elf_ears = rng.chance(18);
            d.beard = !d.feminine &&
                      (d.role == Role::Warrior || d.role == Role::Mage || d.role == Role::Monk) &&
                      rng.chance(22);
            // One roll shared out by rising thresholds: 0 to 5 scar, 6 to 9 eye patch, 10 to 16
            // glasses, 17 to 31 blush, the rest nothing. A roll of 12 gives glasses.
            const int m = rng.range(0, 100);
            d.mark = m < 6    ? Mark::Scar
                     : m < 10 ? Mark::EyePatch
                     : m < 17 ? Mark::Glasses
                     : m < 32 ? Mark::Blush
                              : Mark::None;
            if (d.mark == Mark::Blush && !d.feminine) d.mark = Mark::None;
            if (d.outfit == Outfit::Ninja && d.headgear == Headgear::None) d.headgear = Headgear::Bandana;
            v.push_back(d);
        }
        return v;
    }();
    return designs;
}

} // namespace content

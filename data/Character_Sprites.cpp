/*
 * Looks up a character's pictures on first request and keeps the result, so later requests return
 * the stored pointer. Each getter runs lookUp for its own part before reading its list, and
 * looked_ holds one bit per part for every id. loadFromResources must size the lists first; until
 * then lookUp returns at once and loads nothing.
 */
#include "data/Character_Sprites.h"
#include "data/SpriteList.h"
#include "platform/render/Resources.h"
#include <algorithm>
#include <string>

void Character_Sprites::lookUp(int id, Part part) const {
    if (id < 0 || static_cast<size_t>(id) >= looked_.size()) return; // the getter's range check reports it
    unsigned char& seen = looked_[static_cast<size_t>(id)];
    if (seen & part) return;
    seen |= part;
    const std::string n = std::to_string(id);
    const auto i = static_cast<size_t>(id);
    if (part == kStand) {
        auto s = Resources::LoadSprite("chara/stand_" + n);
        stand_sprite[i] = standStyle && s ? standStyle(s) : s;
    } else if (part == kDot) {
        auto dot = Resources::LoadSprite("chara/dot_" + n);
        dot_texture[i] = dot ? dot->texture : nullptr;
    } else {
        dot_sprite[i] = Resources::LoadSprite("chara/dotsprite_" + n);
    }
}

std::shared_ptr<Sprite> Character_Sprites::getStandSprite(int id) const {
    lookUp(id, kStand);
    return spriteAt(stand_sprite, id, "Character_Sprites.stand_sprite");
}

std::shared_ptr<Texture> Character_Sprites::getDotTexture(int id) const {
    lookUp(id, kDot);
    return spriteAt(dot_texture, id, "Character_Sprites.dot_texture");
}

std::shared_ptr<Sprite> Character_Sprites::getDotSprite(int id) const {
    lookUp(id, kDotSprite);
    return spriteAt(dot_sprite, id, "Character_Sprites.dot_sprite");
}

void Character_Sprites::loadFromResources(int count) {
    const auto n = static_cast<size_t>(std::max(count, 0));
    stand_sprite.assign(n, nullptr);
    dot_texture.assign(n, nullptr);
    dot_sprite.assign(n, nullptr);
    // Must stay as long as the three lists, since lookUp checks an id against looked_ alone before
    // writing to them. Zeroed marks make each picture load again.
    looked_.assign(n, 0);
}

#include "data/Character_Sprites.h"
#include "data/SpriteList.h"
#include "platform/render/Resources.h"
#include <string>

std::shared_ptr<Sprite> Character_Sprites::getStandSprite(int id) const {
    return spriteAt(stand_sprite, id, "Character_Sprites.stand_sprite");
}

std::shared_ptr<Texture> Character_Sprites::getDotTexture(int id) const {
    return spriteAt(dot_texture, id, "Character_Sprites.dot_texture");
}

std::shared_ptr<Sprite> Character_Sprites::getDotSprite(int id) const {
    return spriteAt(dot_sprite, id, "Character_Sprites.dot_sprite");
}

void Character_Sprites::loadFromResources(int count) {
    stand_sprite.clear();
    dot_texture.clear();
    dot_sprite.clear();
    for (int t = 0; t < count; ++t) {
        const std::string n = std::to_string(t);
        stand_sprite.push_back(Resources::LoadSprite("chara/stand_" + n));
        auto dot = Resources::LoadSprite("chara/dot_" + n);
        dot_texture.push_back(dot ? dot->texture : nullptr);
        dot_sprite.push_back(Resources::LoadSprite("chara/dotsprite_" + n));
    }
}

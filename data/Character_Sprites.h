#pragma once
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include <memory>
#include <vector>

// The pictures of every playable character, indexed by its texutre_id.
class Character_Sprites : public Component {
public:
    static constexpr int kCharacterPictures = 101; // texutre_id 0 (the starting hero) .. 100

    std::vector<std::shared_ptr<Sprite>> stand_sprite; // full standing picture
    std::vector<std::shared_ptr<Texture>> dot_texture; // pixel-art figure of the hero and the souls
    std::vector<std::shared_ptr<Sprite>> dot_sprite;   // pixel-art icon of the soul rows

    std::shared_ptr<Sprite> getStandSprite(int id) const;
    std::shared_ptr<Texture> getDotTexture(int id) const;
    std::shared_ptr<Sprite> getDotSprite(int id) const;

    // Fills the three lists from "chara/stand_<t>", "chara/dot_<t>" and "chara/dotsprite_<t>".
    void loadFromResources(int count = kCharacterPictures);
};

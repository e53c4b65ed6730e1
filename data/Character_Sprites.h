#pragma once
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include <functional>
#include <memory>
#include <vector>

// The pictures of every playable character, indexed by its texutre_id. A picture is looked up in the
// content pack when the game first asks for it: the start needs the hero's alone, not all 303.
class Character_Sprites : public Component {
public:
    static constexpr int kCharacterPictures = 101; // texutre_id 0 (the starting hero) .. 100

    // Filled entry by entry through the getters below (an entry not asked for yet is empty).
    mutable std::vector<std::shared_ptr<Sprite>> stand_sprite; // full standing picture
    mutable std::vector<std::shared_ptr<Texture>> dot_texture; // pixel-art figure of the hero and the souls
    mutable std::vector<std::shared_ptr<Sprite>> dot_sprite;   // pixel-art icon of the soul rows
    // How a standing picture is shown (set before the first is asked for); none keeps the pack's sprite.
    std::function<std::shared_ptr<Sprite>(const std::shared_ptr<Sprite>&)> standStyle;

    std::shared_ptr<Sprite> getStandSprite(int id) const;
    std::shared_ptr<Texture> getDotTexture(int id) const;
    std::shared_ptr<Sprite> getDotSprite(int id) const;

    // Makes room for "chara/stand_<t>", "chara/dot_<t>" and "chara/dotsprite_<t>" of `count` characters.
    void loadFromResources(int count = kCharacterPictures);

private:
    enum Part : unsigned char { kStand = 1, kDot = 2, kDotSprite = 4 };
    // Which parts of each character were looked up already (a missing picture stays empty, asked once).
    mutable std::vector<unsigned char> looked_;
    void lookUp(int id, Part part) const;
};

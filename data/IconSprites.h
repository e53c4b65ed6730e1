#pragma once
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include <memory>

// The attack-type icons of the roulettes. Both roulettes show the player_ set; the enemy_ set is kept
// for the art that exists.
class IconSprites : public Component {
public:
    std::shared_ptr<Sprite> player_attack;
    std::shared_ptr<Sprite> player_heal;
    std::shared_ptr<Sprite> player_buf;
    std::shared_ptr<Sprite> player_debuf;
    std::shared_ptr<Sprite> enemy_attack;
    std::shared_ptr<Sprite> enemy_heal;
    std::shared_ptr<Sprite> enemy_buf;
    std::shared_ptr<Sprite> enemy_debuf;

    // Fills the eight from "icon/player_attack" .. "icon/enemy_debuf".
    void loadFromResources();
};

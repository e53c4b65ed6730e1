/*
 * Fetches the roulette icons by their resource paths in one go; the pointers are empty until
 * loadFromResources has run, and another call replaces all eight.
 */
#include "data/IconSprites.h"
#include "platform/render/Resources.h"

void IconSprites::loadFromResources() {
    player_attack = Resources::LoadSprite("icon/player_attack");
    player_heal = Resources::LoadSprite("icon/player_heal");
    player_buf = Resources::LoadSprite("icon/player_buf");
    player_debuf = Resources::LoadSprite("icon/player_debuf");
    enemy_attack = Resources::LoadSprite("icon/enemy_attack");
    enemy_heal = Resources::LoadSprite("icon/enemy_heal");
    enemy_buf = Resources::LoadSprite("icon/enemy_buf");
    enemy_debuf = Resources::LoadSprite("icon/enemy_debuf");
}

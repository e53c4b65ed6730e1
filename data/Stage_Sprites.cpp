/*
 * Loads the backgrounds in number order and publishes the list size to Status_Manager::stage_num,
 * after a load and also on waking, which covers a list filled beforehand.
 */
#include "data/Stage_Sprites.h"
#include "data/SpriteList.h"
#include "data/Status_Manager.h"
#include "platform/render/Resources.h"
#include <string>

std::shared_ptr<Sprite> Stage_Sprites::getSprite(int num) const {
    return spriteAt(sprites, num, "Stage_Sprites");
}

void Stage_Sprites::loadFromResources(int count) {
    sprites.clear();
    for (int i = 0; i < count; ++i)
        sprites.push_back(Resources::LoadSprite("stage/bg_" + std::to_string(i)));
    Status_Manager::stage_num = getSpriteMaxNum();
}

void Stage_Sprites::Awake() {
    Status_Manager::stage_num = getSpriteMaxNum();
}

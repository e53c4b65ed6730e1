/*
 * Keeps background sprites in a public list read by 0-based index, with a count taken from the
 * list itself, so filling it directly or through loadFromResources keeps both in step.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include <memory>
#include <vector>

// The stage background pictures.
class Stage_Sprites : public Component {
public:
    static constexpr int kBackgrounds = 2;

    std::vector<std::shared_ptr<Sprite>> sprites;

    std::shared_ptr<Sprite> getSprite(int num) const;
    int getSpriteMaxNum() const { return static_cast<int>(sprites.size()); }

    // Fills `sprites` from "stage/bg_0" .. "stage/bg_<count − 1>".
    void loadFromResources(int count = kBackgrounds);

protected:
    void Awake() override;
};

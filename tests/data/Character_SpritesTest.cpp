#include "data/Character_Sprites.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>
#include <stdexcept>

// A character's pictures are looked up when first asked for, each once, in the style the scene gave;
// an id outside the list is still a clear error.
TEST(Character_Sprites, APictureIsLookedUpOnFirstAskInItsStyleAndOnlyOnce) {
    HeadlessEngine h;
    auto& pics = h.scene().CreateObject("Chara_Sprites").AddComponent<Character_Sprites>();
    int styled = 0;
    pics.standStyle = [&](const std::shared_ptr<Sprite>& s) {
        ++styled;
        auto c = std::make_shared<Sprite>(*s);
        c->pixelsPerUnit = 1;
        return c;
    };
    pics.loadFromResources();
    ASSERT_EQ(pics.stand_sprite.size(), size_t(Character_Sprites::kCharacterPictures));
    EXPECT_EQ(pics.stand_sprite[12], nullptr) << "nothing is looked up before it is asked for";
    auto stand = pics.getStandSprite(12);
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->name, "chara/stand_12");
    EXPECT_EQ(stand->pixelsPerUnit, 1);
    EXPECT_EQ(pics.getStandSprite(12), stand);
    EXPECT_EQ(pics.stand_sprite[12], stand);
    EXPECT_EQ(styled, 1);
    ASSERT_NE(pics.getDotTexture(12), nullptr);
    EXPECT_NE(pics.getDotTexture(12)->path().find("chara/dot_12.png"), std::string::npos);
    EXPECT_EQ(pics.getDotSprite(12)->name, "chara/dotsprite_12");
    EXPECT_THROW(pics.getStandSprite(Character_Sprites::kCharacterPictures), std::out_of_range);
    EXPECT_THROW(pics.getDotSprite(-1), std::out_of_range);
}

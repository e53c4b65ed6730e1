#include "effects/OverrideSprite.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

namespace {
std::shared_ptr<Texture> drawnTexture(const SpriteRenderer& sr) {
    return sr.propertyBlock().GetTexture(PropertyToID("_MainTex"));
}
} // namespace

TEST(OverrideSprite, ATextureWrittenBeforeTheFirstFrameIsDrawnAndTheSharedMaterialUntouched) {
    HeadlessEngine h;
    auto shared = std::make_shared<Material>("Sprites-Default");
    auto dot = std::make_shared<Texture>("chara/dot_12.png");
    h.scene().BeginLoad(); // as the scene is put together: no creation calls yet
    auto& hero = h.scene().CreateObject("Player");
    auto& sr = hero.AddComponent<SpriteRenderer>();
    sr.sharedMaterial = shared;
    MaterialPropertyBlock tint;
    tint.SetColor(PropertyToID("_Color"), Color{1, 0, 0, 1});
    sr.SetPropertyBlock(tint); // an override somebody set earlier stays
    auto& over = hero.AddComponent<OverrideSprite>();
    over.setOverrideTexture(dot);
    EXPECT_EQ(over.overrideTexture(), dot);
    h.scene().EndLoad();
    h.frames(1);
    EXPECT_EQ(drawnTexture(sr), dot);
    EXPECT_EQ(sr.propertyBlock().GetColor(PropertyToID("_Color")).g, 0);
    EXPECT_FALSE(shared->HasTexture(PropertyToID("_MainTex")));
    EXPECT_FALSE(sr.hasOwnMaterial());
}

TEST(OverrideSprite, ASceneTextureTakesEffectAndHoldsEveryFrame) {
    HeadlessEngine h;
    auto dot = std::make_shared<Texture>("chara/dot_3.png");
    auto next = std::make_shared<Texture>("chara/dot_4.png");
    auto& soul = h.scene().CreateObject("Soul");
    soul.SetActive(false);
    auto& sr = soul.AddComponent<SpriteRenderer>();
    auto& over = soul.AddComponent<OverrideSprite>();
    over.texture = dot; // set in the scene
    soul.SetActive(true);
    h.frames(1);
    EXPECT_EQ(drawnTexture(sr), dot);

    sr.SetPropertyBlock(MaterialPropertyBlock{}); // something else cleared the renderer's overrides
    h.frames(1);
    EXPECT_EQ(drawnTexture(sr), dot);

    over.setOverrideTexture(next); // the hero became another character
    h.frames(1);
    EXPECT_EQ(drawnTexture(sr), next);
}

// With nothing drawn it sleeps once applied; a new texture still takes effect in the next frame, and when
// drawing starts again the block is applied again before the frame is drawn.
TEST(OverrideSprite, SleepsWhileNothingIsDrawnAndHoldsItsTextureWhenDrawingStarts) {
    HeadlessEngine h;
    struct Drawn {
        ~Drawn() { RenderSystem::setVisibilityOnly(false); }
    } drawnAtTheEnd;
    RenderSystem::setVisibilityOnly(true);
    auto dot = std::make_shared<Texture>("chara/dot_3.png");
    auto next = std::make_shared<Texture>("chara/dot_4.png");
    auto& soul = h.scene().CreateObject("Soul");
    auto& sr = soul.AddComponent<SpriteRenderer>();
    auto& over = soul.AddComponent<OverrideSprite>();
    over.setOverrideTexture(dot);
    h.frames(2);
    EXPECT_EQ(drawnTexture(sr), dot);
    EXPECT_TRUE(over.asleep());

    over.setOverrideTexture(next);
    h.frames(1);
    EXPECT_EQ(drawnTexture(sr), next);
    EXPECT_TRUE(over.asleep());

    sr.SetPropertyBlock(MaterialPropertyBlock{}); // cleared while nothing looks
    RenderSystem::setVisibilityOnly(false);
    h.frames(1);
    EXPECT_FALSE(over.asleep());
    EXPECT_EQ(drawnTexture(sr), next);
    sr.SetPropertyBlock(MaterialPropertyBlock{});
    h.frames(1);
    EXPECT_EQ(drawnTexture(sr), next) << "awake again, it holds every frame";
}

/*
 * Runs a table of small edits against one base property block. For each edit a renderer first
 * takes the base, then a copy with that edit applied, and has to hold the edited values
 * afterwards. The sameAs() comparison is checked on both sides, since a difference it overlooked
 * would leave the renderer with stale values.
 */
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/HeadlessEngine.h"
#include <functional>
#include <gtest/gtest.h>

// A renderer skips copying a block that holds the same values; every kind of difference still copies.
TEST(Material, ARendererTakesEveryChangedBlock) {
    const int tex = PropertyToID("_MainTex"), col = PropertyToID("_Color"), f = PropertyToID("_Cutoff");
    auto a = std::make_shared<Texture>("chara/dot_3.png");
    auto b = std::make_shared<Texture>("chara/dot_4.png");
    // The aliasing constructor gives a pointer whose get() equals a's but which keeps b alive.
    // Comparing the two with == would call them equal, so the owner has to be compared as well.
    auto aliasOfA = std::shared_ptr<Texture>(b, a.get()); // same object, another owner
    MaterialPropertyBlock base;
    base.SetTexture(tex, a);
    base.SetTextureOffset(tex, {0, 0});
    base.SetColor(col, Color{1, 0.5f, 0, 1});
    base.SetFloat(f, 0.5f);
    const std::vector<std::pair<const char*, std::function<void(MaterialPropertyBlock&)>>> changes{
        {"texture", [&](MaterialPropertyBlock& m) { m.SetTexture(tex, b); }},
        {"texture owner", [&](MaterialPropertyBlock& m) { m.SetTexture(tex, aliasOfA); }},
        {"offset",
         [&](MaterialPropertyBlock& m) {
             m.SetTextureOffset(tex, {0.25f, 0});
         }},
        {"negative zero offset",
         [&](MaterialPropertyBlock& m) {
             // In float comparison -0.0f == 0.0f holds, so a plain == on the offsets would miss
             // this edit.
             m.SetTextureOffset(tex, {-0.0f, 0});
         }},
        {"scale",
         [&](MaterialPropertyBlock& m) {
             m.SetTextureScale(tex, {2, 1});
         }},
        {"colour",
         [&](MaterialPropertyBlock& m) {
             m.SetColor(col, Color{1, 0.5f, 0, 0.5f});
         }},
        {"another colour", [&](MaterialPropertyBlock& m) { m.SetColor(PropertyToID("_Tint"), Color{}); }},
        {"float", [&](MaterialPropertyBlock& m) { m.SetFloat(f, 0.75f); }},
        {"cleared", [&](MaterialPropertyBlock& m) { m.Clear(); }},
    };
    HeadlessEngine h;
    auto& sr = h.scene().CreateObject("o").AddComponent<SpriteRenderer>();
    for (auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Going back to the base keeps the edits independent: each one is compared with the same
        // starting block, not with the previous edit.
        sr.SetPropertyBlock(base);
        EXPECT_TRUE(sr.propertyBlock().sameAs(base));
        MaterialPropertyBlock changed = base;
        change(changed);
        EXPECT_FALSE(changed.sameAs(base));
        sr.SetPropertyBlock(changed);
        EXPECT_TRUE(sr.propertyBlock().sameAs(changed));
    }
}

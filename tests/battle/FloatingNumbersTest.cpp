// What a player sees of a hit: the tutorial's taps and their zero, and bursts of numbers that stay
// readable.
#include "battle/DamageText.h"
#include "battle/EffectManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Graphic.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
EffectManager& effects(GameFixture& g) {
    return *g.scene().FindWithTag("Manager")->GetComponent<EffectManager>();
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A world box on screen.
Rect onScreen(Vector3 lo, Vector3 hi) {
    Camera* cam = Camera::main();
    Vector3 a = cam->WorldToScreenPoint(lo), b = cam->WorldToScreenPoint(hi);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The drawn box of a text: its rectangle narrowed to the width its letters take, by its alignment.
Rect inkOf(Text& t) {
    Rect r = t.screenRect();
    const float scale = r.width / std::max(1.0f, t.transform().rectSize().x);
    const float w = t.preferredWidth() * scale;
    const float h = static_cast<float>(t.fontSize) * 0.9f * scale;
    const float x = t.alignment == TextAnchor::MiddleLeft ? r.x : r.x + (r.width - w) / 2;
    return {x, r.y + (r.height - h) / 2, w, h};
}

struct Shown {
    Text* text;
    Rect ink;
};
std::vector<Shown> risingNumbers(GameFixture& g) {
    std::vector<Shown> out;
    for (DamageText* d : g.scene().FindObjectsOfType<DamageText>())
        if (Text* t = d->gameObject().GetComponentInChildren<Text>()) out.push_back({t, inkOf(*t)});
    return out;
}
} // namespace

TEST(FloatingNumbers, TheTutorialLeavesTheFightInSightAndEveryTapShowsItsZero) {
    for (ScreenSize shape : {ScreenSize{1080, 1920}, {1080, 2520}, {1440, 1920}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        GameFixture g(shape);
        g.frames(1);
        g.heroGacha().is_gacha_play = false;
        g.monsterGacha().is_gacha_play = false;
        GameObject& tutorial = *g.hero().tutorial_window;
        ASSERT_TRUE(tutorial.activeInHierarchy());
        const Rect window = tutorial.GetComponent<Graphic>()->screenRect();

        // Neither the monster nor where its hits land (its middle ± 100, and the numbers' rise above) is
        // under the window.
        const Bounds body = g.monster().GetComponent<SpriteRenderer>()->bounds();
        EXPECT_FALSE(overlap(window, onScreen(body.min(), body.max())));
        const Vector3 m = g.monster().transform().position();
        EXPECT_FALSE(overlap(window, onScreen(m + Vector3{-100, -100 - 32, 0}, m + Vector3{100, 190, 0})));

        // A tap on the window and a tap beside it both attack, each showing its 0 and its hit.
        EffectManager& fx = effects(g);
        const Vector3 monsterOnScreen = Camera::main()->WorldToScreenPoint(m);
        for (Vector2 at : {window.center(), Vector2{monsterOnScreen.x, monsterOnScreen.y}}) {
            g.engine().backend().tap(at);
            g.frames(2);
        }
        EXPECT_EQ(fx.taps, 2);
        auto numbers = risingNumbers(g);
        ASSERT_EQ(numbers.size(), 2u);
        for (auto& n : numbers)
            EXPECT_EQ(n.text->getText(), "0");
        int hits = 0;
        for (SpriteRenderer* sr : g.scene().FindObjectsOfType<SpriteRenderer>())
            if (sr->gameObject().name == "effect/hit_tap") ++hits;
        EXPECT_GE(hits, 1);

        // The numbers draw above the monster and its hit effects.
        RenderSystem::Frame f;
        RenderSystem::collect(g.scene(), f);
        const auto& items = f.cameras.front().items;
        size_t monsterAt = items.size(), numbersAt = items.size();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].renderer && &items[i].renderer->gameObject() == &g.monster().gameObject())
                monsterAt = i;
            if (items[i].canvasList >= 0)
                for (auto& ui : f.canvasLists[items[i].canvasList].items)
                    if (ui.graphic == numbers[0].text) numbersAt = i;
        }
        ASSERT_LT(numbersAt, items.size());
        EXPECT_GT(numbersAt, monsterAt);
        for (size_t i = numbersAt + 1; i < items.size(); ++i)
            if (items[i].renderer) {
                EXPECT_NE(items[i].renderer->sortingLayerName(), "Effect");
            }
    }
}

TEST(FloatingNumbers, ABurstOfHitsAndOfExperienceStaysReadable) {
    GameFixture g;
    g.frames(1);
    g.heroGacha().is_gacha_play = false;
    g.monsterGacha().is_gacha_play = false;
    g.manager().is_tutorial = false;
    GameManager& gm = g.manager();
    // Ten experience texts where the balls arrive, in one frame, as a boss's balls come in; then five
    // hits on one spot of the monster.
    // The balls fly to the end of the bar's filled part (its fill image is what carries the tag); with an
    // empty bar that is its left end, right under the level label.
    GameObject* expBar = g.scene().FindWithTag("ExpBar");
    ASSERT_NE(expBar->GetComponent<Image>(), nullptr);
    const Vector3 bar = expBar->transform().position();
    for (int i = 0; i < 10; ++i)
        gm.createExpText(31137 + i * 1000, bar);
    const Vector3 spot = g.monster().transform().position();
    for (int i = 0; i < 5; ++i)
        g.monster().damage(1000 + i, spot, false);
    for (float after : {0.0f, 0.5f, 0.4f}) { // just made, half risen, nearly at the top
        SCOPED_TRACE(std::to_string(after) + " s in");
        g.frames(1);
        g.advanceSeconds(after);
        auto numbers = risingNumbers(g);
        ASSERT_EQ(numbers.size(), 15u);
        for (size_t i = 0; i < numbers.size(); ++i)
            for (size_t j = i + 1; j < numbers.size(); ++j)
                EXPECT_FALSE(overlap(numbers[i].ink, numbers[j].ink))
                    << numbers[i].text->getText() << " and " << numbers[j].text->getText();
        const Rect level = inkOf(*gm.lv_text);
        for (auto& n : numbers)
            EXPECT_FALSE(overlap(n.ink, level)) << n.text->getText() << " covers " << gm.lv_text->getText();
    }
}

#include "battle/EffectManager.h"
#include "game/KyouseiTenseiButton.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Graphic.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "tests/scene/GameFixture.h"
#include "ui/StackedWindow.h"
#include <gtest/gtest.h>
#include <string>

namespace {
EffectManager& effects(GameFixture& g) {
    return *g.scene().FindWithTag("Manager")->GetComponent<EffectManager>();
}

Vector2 centreOf(const GameObject& o) {
    Rect r = o.GetComponent<Graphic>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

struct Windows {
    GameObject *tutorial, *tensei, *forced, *bonus, *present;
    explicit Windows(GameFixture& g)
        : tutorial(g.hero().tutorial_window.get()), tensei(g.hero().tensei_window.get()),
          forced(g.scene().FindObjectOfType<KyouseiTenseiButton>()->window.get()),
          bonus(g.manager().TenseiBonusWindow.get()), present(g.manager().present_window.get()) {}
};
} // namespace

TEST(WindowLayer, EveryWindowDrawsAboveTheWholeBattleField) {
    GameFixture g;
    g.frames(1);
    g.heroGacha().is_gacha_play = false;
    g.monsterGacha().is_gacha_play = false;
    g.manager().is_tutorial = false; // real hits: numbers, balls and hit effects fly
    effects(g).turnAttack();
    effects(g).enemyAttack();
    g.frames(2);
    Windows w(g);
    for (GameObject* window : {w.tutorial, w.tensei, w.forced, w.bonus, w.present}) {
        SCOPED_TRACE(window->name);
        window->SetActive(true);
        RenderSystem::Frame f;
        RenderSystem::collect(g.scene(), f);
        ASSERT_FALSE(f.cameras.empty());
        const auto& items = f.cameras.front().items; // the main camera, back to front
        size_t at = items.size();
        for (size_t i = 0; i < items.size() && at == items.size(); ++i)
            if (items[i].canvasList >= 0)
                for (auto& ui : f.canvasLists[items[i].canvasList].items)
                    if (&ui.graphic->gameObject() == window) at = i;
        ASSERT_LT(at, items.size()) << "the window is not drawn";
        int battleBefore = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i].renderer) continue;
            const GameObject* root = &items[i].renderer->gameObject();
            while (root->parent())
                root = root->parent();
            if (root->name == "GachaWhite") continue; // the gacha show's fade covers everything on purpose
            if (i < at) {
                ++battleBefore;
                continue;
            }
            ADD_FAILURE() << items[i].renderer->gameObject().name << " is drawn over the window";
        }
        EXPECT_GT(battleBefore, 3); // the hero, the monster, the background and the hit effects
        window->SetActive(false);
    }
}

TEST(WindowLayer, AModalWindowTakesTheTouchesAroundItAndTheLastShownIsOnTop) {
    GameFixture g;
    g.frames(1);
    g.manager().diamond_num = 20;
    Windows w(g);
    Button& forcedButton = *g.scene().FindObjectOfType<KyouseiTenseiButton>()->GetComponent<Button>();
    const Vector2 field = GameScene::battleFieldPoint();
    EffectManager& fx = effects(g);

    // The tutorial only informs: a tap on the field beside it attacks.
    ASSERT_TRUE(w.tutorial->activeSelf());
    g.engine().backend().tap(field);
    g.frames(2);
    EXPECT_EQ(fx.taps, 1);

    // The offline reward waits for its OK: the field and the forced button beneath do nothing.
    w.present->SetActive(true);
    g.engine().backend().tap(field);
    g.frames(2);
    g.engine().backend().tap(centreOf(forcedButton.gameObject()));
    g.frames(2);
    EXPECT_EQ(fx.taps, 1);
    EXPECT_FALSE(w.forced->activeSelf());

    // Shown over it, the bonus window is on top: its OK answers, the reward window stays.
    w.bonus->SetActive(true);
    auto* bonusOk = w.bonus->Find("Close");
    auto* presentOk = w.present->Find("Close");
    EXPECT_GT(w.bonus->GetComponent<StackedWindow>()->sortingOrder(),
              w.present->GetComponent<StackedWindow>()->sortingOrder());
    g.engine().backend().tap(centreOf(*bonusOk));
    g.frames(2);
    EXPECT_FALSE(w.bonus->activeSelf());
    EXPECT_TRUE(w.present->activeSelf());
    g.engine().backend().tap(centreOf(*presentOk));
    g.frames(2);
    EXPECT_FALSE(w.present->activeSelf());

    // Nothing modal is left: the forced button opens its question again, and the question's sheet
    // keeps the tap on the field from attacking.
    g.engine().backend().tap(centreOf(forcedButton.gameObject()));
    g.frames(2);
    ASSERT_TRUE(w.forced->activeSelf());
    g.engine().backend().tap(field);
    g.frames(2);
    EXPECT_EQ(fx.taps, 1);
    EXPECT_TRUE(w.forced->activeSelf());
    EXPECT_EQ(g.manager().diamond_num, 20);
}

// With the picture fitted between bars (a wide window), a touch on a bar is on nothing: it attacks
// neither beside a modal window nor without one.
TEST(WindowLayer, TouchesOnTheBarsBesideThePictureReachNothing) {
    GameFixture g;
    g.frames(1);
    Camera::main()->rect = {0.25f, 0, 0.5f, 1}; // a pillarboxed view
    g.frames(1);
    EffectManager& fx = effects(g);
    const Vector2 bar{Screen::width() * 0.1f, Screen::height() * 0.6f};
    g.engine().backend().tap(bar);
    g.frames(2);
    EXPECT_EQ(fx.taps, 0);
    Windows w(g);
    w.present->SetActive(true);
    g.engine().backend().tap(bar);
    g.frames(2);
    EXPECT_EQ(fx.taps, 0);
    EXPECT_TRUE(w.present->activeSelf());
    // Inside the picture the field still answers once the window is gone.
    w.present->SetActive(false);
    g.engine().backend().tap(GameScene::battleFieldPoint());
    g.frames(2);
    EXPECT_EQ(fx.taps, 1);
}

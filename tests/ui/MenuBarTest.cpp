#include "battle/EffectManager.h"
#include "gacha/GachaAnimManager.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/render/CanvasGroup.h"
#include "platform/ui/Button.h"
#include "tests/ui/MenuFixture.h"
#include "ui/ClosableWindow.h"
#include "ui/WindowStack.h"
#include <gtest/gtest.h>

TEST(MenuBar, ATabOpensItsWindowAndClosesTheOthersAndASecondPressDoesNothing) {
    MenuFixture g;
    g.frames(1);
    GameObject& status = g.open("StatusTab", "StatusWindow");
    EXPECT_TRUE(status.activeSelf());
    EXPECT_EQ(status.transform().anchoredPosition().x, 0) << "slid into the middle";
    Button& statusTab = *g.object("StatusTab").GetComponent<Button>();
    EXPECT_FALSE(statusTab.interactable());

    g.click("StatusTab"); // pressed again: nothing
    g.advanceSeconds(0.5f);
    EXPECT_TRUE(status.activeSelf());
    EXPECT_EQ(status.transform().anchoredPosition().x, 0);

    GameObject& souls = g.open("SoulTab", "SoulListWindow");
    EXPECT_TRUE(souls.activeSelf());
    EXPECT_FALSE(status.activeSelf());
    EXPECT_TRUE(statusTab.interactable());
    EXPECT_FALSE(g.object("SoulTab").GetComponent<Button>()->interactable());
    GameObject& options = g.open("OptionTab", "OptionsWindow");
    EXPECT_TRUE(options.activeSelf());
    EXPECT_FALSE(souls.activeSelf());
}

TEST(MenuBar, EscapeSlidesTheWindowAwayAndItsTabCanBePressedAgain) {
    MenuFixture g;
    g.frames(1);
    GameObject& w = g.open("SoulTab", "SoulListWindow");
    ASSERT_EQ(WindowStack::Instance()->top()->gameObject().name, "SoulListWindow");
    Input::queueKey(Key::Escape);
    g.frames(1);
    EXPECT_TRUE(w.activeSelf()) << "sliding out";
    g.advanceSeconds(0.5f);
    EXPECT_FALSE(w.activeSelf());
    g.frames(1);
    EXPECT_TRUE(g.object("SoulTab").GetComponent<Button>()->interactable());
    g.open("SoulTab", "SoulListWindow");
    EXPECT_TRUE(w.activeSelf());
}

TEST(MenuBar, AnOpenWindowKeepsTheBattleFromTakingTapsButTheTabsStillWork) {
    MenuFixture g;
    g.frames(1);
    g.hero().tutorial_window->SetActive(false);
    g.open("StatusTab", "StatusWindow");
    auto* fx = g.scene().FindObjectOfType<EffectManager>();
    const int before = fx->taps;
    for (Vector2 at : {Vector2{20, Screen::height() * 0.5f}, GameScene::battleFieldPoint()}) {
        g.engine().backend().tap(at);
        g.frames(2);
    }
    EXPECT_EQ(fx->taps, before);
    g.open("OptionTab", "OptionsWindow");
    EXPECT_TRUE(g.object("OptionsWindow").activeSelf());
}

TEST(MenuBar, TheGachaShowKnowsTheMenuWindowsAndThePopUpLayer) {
    MenuFixture g;
    g.frames(1);
    auto* show = g.scene().FindObjectOfType<GachaAnimManager>(true);
    EXPECT_EQ(show->soul_list_window.get(), &g.object("SoulListWindow"));
    EXPECT_EQ(show->status_window.get(), &g.object("StatusWindow"));
    ASSERT_TRUE(show->popup_canvas);
    EXPECT_TRUE(g.object("SoulListWindow").transform().parent()->gameObject().GetComponent<CanvasGroup>() ==
                show->popup_canvas.get());
}

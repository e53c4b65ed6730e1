#include "ui/WindowStack.h"
#include "game/KyouseiTenseiButton.h"
#include "platform/core/Input.h"
#include "tests/scene/GameFixture.h"
#include "ui/ClosableWindow.h"
#include <gtest/gtest.h>

TEST(WindowStack, EscapeAndBackCloseTheTopWindowThroughItsOwnCloseControl) {
    GameFixture g;
    g.frames(1);
    GameManager& gm = g.manager();
    gm.diamond_num = 10;
    GameObject& bonus = *gm.TenseiBonusWindow;
    bonus.SetActive(true);
    auto* kyousei = g.scene().FindObjectOfType<KyouseiTenseiButton>();
    kyousei->onButton(); // the question of the forced reincarnation, over the bonus window
    GameObject& question = *kyousei->window;
    ASSERT_TRUE(question.activeSelf());
    ASSERT_EQ(WindowStack::Instance()->count(), 2);

    Input::queueKey(Key::Escape);
    g.frames(1);
    EXPECT_FALSE(question.activeSelf());
    EXPECT_TRUE(bonus.activeSelf());
    EXPECT_EQ(gm.diamond_num, 10); // answered "no": nothing was paid, no one was reborn
    EXPECT_FALSE(g.hero().isDead());

    Input::queueKey(Key::Back);
    g.frames(1);
    EXPECT_FALSE(bonus.activeSelf());
    EXPECT_EQ(WindowStack::Instance()->count(), 0);

    // The reincarnation window has no close control: only its own button puts it away.
    g.hero().tensei_window->SetActive(true);
    Input::queueKey(Key::Escape);
    g.frames(1);
    EXPECT_TRUE(g.hero().tensei_window->activeSelf());
}

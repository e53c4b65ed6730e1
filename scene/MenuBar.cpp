/*
 * Makes three tab buttons and wires each to open its own window and put the other two away. The
 * windows and their animations must already stand in SceneParts, because their pointers are copied
 * into a table here and the animations are dereferenced. It takes two passes: a tab refers to the
 * buttons of the other tabs, so all three must exist before any is wired.
 */
#include "scene/MenuBar.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "scene/MenuKit.h"
#include "scene/SceneKit.h"
#include "ui/ChangeWindowButton.h"
#include "ui/windowAnimation.h"
#include <array>

void MenuBar::build(SceneParts& p) {
    // The tabs stand in the menu bar above the banner's strip (it follows the banner's height).
    GameObject& bar = *p.menuBar;
    struct Tab {
        const char* name;
        const char* label;
        GameObject* window;
        windowAnimation* anim;
    };
    const std::array<Tab, 3> tabs{{
        {"StatusTab", "ステータス", p.statusWindow, p.statusWindowAnim},
        {"SoulTab", "ソウル", p.soulListWindow, p.soulListWindowAnim},
        {"OptionTab", "オプション", p.optionsWindow, p.optionsWindowAnim},
    }};
    std::array<Button*, 3> buttons{};
    std::array<ChangeWindowButton*, 3> changers{};
    for (size_t i = 0; i < tabs.size(); ++i) {
        // The centres fall at -266, 0 and 266, which leaves 10 units between tabs 256 wide. The
        // cast comes before the subtraction because 0 - 1 in size_t would wrap to a huge number.
        Button& b = SceneKit::button(bar, tabs[i].name, tabs[i].label, {0.5f, 0.5f},
                                     {(static_cast<float>(i) - 1) * 266, 0}, {256, 96}, 36);
        // The tab of the open window looks lit: the lit picture is its not-pressable look.
        Image& img = *b.gameObject().GetComponent<Image>();
        img.sprite = SceneKit::sprite("ui/tab_off");
        b.pressedSprite = SceneKit::sprite("ui/tab_on");
        b.disabledSprite = SceneKit::sprite("ui/tab_on");
        changers[i] = &b.gameObject().AddComponent<ChangeWindowButton>();
        buttons[i] = &b;
    }
    for (size_t i = 0; i < tabs.size(); ++i) {
        ChangeWindowButton& c = *changers[i];
        c.OpenObj = Ref<GameObject>(tabs[i].window);
        // For i = 1 this collects windows 0 and 2 and, in the same order, buttons 0 and 2.
        for (size_t j = 0; j < tabs.size(); ++j) {
            if (j == i) continue;
            c.CloseObj.emplace_back(tabs[j].window);
            c.OhterButton.emplace_back(buttons[j]);
        }
        buttons[i]->onClick.AddListener(c, &ChangeWindowButton::OnButton);
        buttons[i]->onClick.AddListener(*tabs[i].anim, &windowAnimation::openWindow);
    }
}

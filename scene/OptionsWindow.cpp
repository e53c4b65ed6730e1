/*
 * Fills one menu window from top to bottom: setting switches, two volume sliders, record lines,
 * the moved share and privacy buttons and, on request, a row of test buttons. Each control gets a
 * component that does its work, and the build only connects the two. It needs the popup layer, the
 * audio manager and the menu bar in SceneParts beforehand. It must run before MenuBar::build,
 * which reads the window and animation pointers stored at the end.
 */
#include "scene/OptionsWindow.h"
#include "audio/Audio_Manager.h"
#include "audio/BGM.h"
#include "audio/ConfigSlider.h"
#include "audio/SE.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "scene/MenuKit.h"
#include "scene/SceneKit.h"
#include "ui/OptionStatus.h"
#include "ui/SystemOption.h"
#include "ui/TestButton.h"

namespace {
// Adds one record line and returns its empty value text for the caller to hand on. The caption
// takes -350 to 110 and the value 110 to 350, so they meet without overlapping. The value's pivot
// is on its right edge, which keeps the numbers lined up on the right whatever their length.
Text& statLine(GameObject& w, const std::string& name, const std::string& caption, float y) {
    const Vector2 top{0.5f, 1};
    MenuKit::label(w, name + "Label", caption, 34, top, {-350, y}, {460, 50});
    Text& value =
        SceneKit::text(w, name, "", 36, SceneKit::gold(), top, {350, y}, {240, 50}, TextAnchor::MiddleRight);
    value.transform().rect().pivot = {1, 0.5f};
    return value;
}
} // namespace

void OptionsWindow::build(SceneParts& p, bool debug) {
    MenuKit::Frame f = MenuKit::window(*p.popup, "OptionsWindow", "オプション");
    GameObject& w = *f.window;
    const Vector2 top{0.5f, 1};

    struct Switch {
        const char* name;
        const char* caption;
        // A pointer to member: it names which of SystemOption's flags the row stands for, so one
        // loop can build all the switches.
        bool SystemOption::*field;
    };
    const Switch switches[] = {
        {"PowerSaving", "省エネモード（30FPS）", &SystemOption::shouene},
        {"ExpBall", "経験値ボールを表示", &SystemOption::exp_ball},
        {"ExpText", "経験値の数字を表示", &SystemOption::exp_text},
        {"DamageText", "ダメージの数字を表示", &SystemOption::damage_text},
        {"Effect", "攻撃エフェクトを表示", &SystemOption::effect},
    };
    // Rows are 90 high and 92 apart, so the five stand at -150, -242, -334, -426 and -518, clear
    // of the first slider at -640. A sixth would stand at -610 and run into it.
    float y = -150;
    for (const Switch& s : switches) {
        Toggle& t = MenuKit::toggle(w, s.name, s.caption, {0, y}, 740);
        auto& option = t.gameObject().AddComponent<SystemOption>();
        // Reads as option.*(s.field): it sets the one flag named by the table and leaves the
        // component's other flags as they were.
        option.*s.field = true;
        option.tog = Ref<Toggle>(t);
        t.onValueChanged.AddListener(option, &SystemOption::OnToggle);
        y -= 92;
    }

    // Volumes: the slider sets the setting, its label and the source, and asks for the settings to be saved.
    Audio_Manager& am = *p.audio;
    Text* bgmText = nullptr;
    Slider& bgmSlider = MenuKit::slider(w, "BGMSlider", {0, -640}, 740, bgmText);
    auto& bgm = bgmSlider.gameObject().AddComponent<BGM>();
    bgm.text = Ref<Text>(bgmText);
    bgm.source = am.BGM;
    auto& bgmConfig = bgmSlider.gameObject().AddComponent<ConfigSlider>();
    // Both sliders use the same ConfigSlider class, and this string is what tells them apart.
    bgmConfig.slider_content = "BGM";
    Text* seText = nullptr;
    Slider& seSlider = MenuKit::slider(w, "SESlider", {0, -780}, 740, seText);
    auto& se = seSlider.gameObject().AddComponent<SE>();
    se.text = Ref<Text>(seText);
    se.source = am.SE;
    auto& seConfig = seSlider.gameObject().AddComponent<ConfigSlider>();
    seConfig.slider_content = "SE";

    Text& records = SceneKit::text(w, "RecordsHeading", "記録", 38, SceneKit::gold(), top, {-350, -880},
                                   {300, 50}, TextAnchor::MiddleLeft);
    records.transform().rect().pivot = {0, 0.5f};
    auto& stats = w.AddComponent<OptionStatus>();
    stats.max_stage = Ref<Text>(statLine(w, "MaxStage", "最高ステージ", -940));
    stats.tensei = Ref<Text>(statLine(w, "Tensei", "転生回数", -995));
    stats.min_damage = Ref<Text>(statLine(w, "MinDamage", "最低ダメージボーナス", -1050));
    stats.heal = Ref<Text>(statLine(w, "Heal", "回復量ボーナス", -1105));

    // The share and privacy-policy buttons move here from the menu bar, which the tabs take.
    GameObject& extra = SceneKit::ui(w, kExtraButtons, top, {0, -1215}, {740, 110});
    // A button that the menu bar does not have is skipped, so the row may hold one or none.
    for (const char* name : {"ShareButton", "PrivacyPolicyButton"})
        if (GameObject* b = p.menuBar->Find(name)) {
            // The position is read before the change of parent and set again after it, so each
            // button keeps its offset, now measured within the new row.
            const Vector2 at = b->transform().anchoredPosition();
            b->SetParent(&extra, false);
            b->transform().setAnchoredPosition(at);
        }

    if (debug) {
        // The row spans -1290 to -1390, between the moved buttons, which end at -1270, and the
        // window's lower edge at -1420.
        GameObject& tests = SceneKit::ui(w, "TestButtons", top, {0, -1340}, {740, 100});
        Button& show =
            SceneKit::button(tests, "TestButton", "テスト表示", {0.5f, 0.5f}, {-190, 0}, {340, 96}, 32);
        auto& showTest = show.gameObject().AddComponent<TestButton>();
        // present_window is read now, and p.shatter below, so with `debug` on both must be set
        // before this build.
        showTest.game_object = p.gm->present_window;
        show.onClick.AddListener(showTest, &TestButton::OnButton);
        Button& gacha = SceneKit::button(tests, "TestGachaButton", "テスト転生演出", {0.5f, 0.5f}, {190, 0},
                                         {340, 96}, 32);
        auto& gachaTest = gacha.gameObject().AddComponent<TestButton>();
        gachaTest.game_object = Ref<GameObject>(p.shatter);
        gacha.onClick.AddListener(gachaTest, &TestButton::OnGachaButton);
    }

    p.optionsWindow = &w;
    p.optionsWindowAnim = f.anim;
}

#include "scene/BattlePrefabs.h"
#include "battle/DamageText.h"
#include "battle/DiamondController.h"
#include "battle/ExpBallController.h"
#include "content/ContentManifest.h"
#include "effects/SpriteSheetPlayer.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "scene/SceneKit.h"
#include "ui/SetViewSprite.h"

namespace {
// Pixel art is drawn at whole multiples; a frame `px` wide shown `size` units wide.
float ppuFor(const std::string& sheet, float size) {
    const ContentAsset* a = ContentManifest::find(sheet);
    float px = a && a->frame_w > 0 ? static_cast<float>(a->frame_w) : 64.0f;
    return px / size;
}

void sheetOn(GameObject& o, const std::string& sheet, float size, int order, bool loop) {
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.sortingOrder = order;
    sr.setSortingLayerName("Effect");
    auto& player = o.AddComponent<SpriteSheetPlayer>();
    player.frames = SceneKit::frames(sheet, ppuFor(sheet, size));
    player.fps = SceneKit::sheetFps(sheet);
    player.loop = loop;
    player.deactivateAtEnd = !loop;
    if (!player.frames.empty()) sr.sprite = player.frames[0];
}
} // namespace

Template BattlePrefabs::effect(const std::string& sheet, float size, int order) {
    return Template(sheet, [=](GameObject& root) { sheetOn(root, sheet, size, order, false); });
}

Template BattlePrefabs::number(const std::string& name, int fontSize, Color color) {
    return Template(name, [=](GameObject& root) {
        root.transform().makeRect();
        root.layer = 5;
        root.transform().rect().sizeDelta = {400, 90};
        // The label is a child: the number rises with its root and keeps clear of its neighbours by
        // moving the label (battle/DamageText.h).
        GameObject& label = root.scene().CreateObject("Label", &root, true);
        label.layer = 5;
        label.transform().rect().setStretch();
        Text& t = label.AddComponent<Text>();
        t.fontSize = fontSize;
        t.alignment = TextAnchor::MiddleCenter;
        t.setColor(color);
        t.outline = true;
        t.outlineColor = Color::rgba8(24, 12, 20);
        t.outlineWidth = 3;
        t.raycastTarget = false;
        t.horizontalOverflow = HorizontalWrapMode::Overflow;
        root.AddComponent<DamageText>();
    });
}

BattlePrefabs BattlePrefabs::make() {
    BattlePrefabs p;
    p.tap_hit = effect("effect/hit_tap", 200);
    p.turn_hit = effect("effect/hit_turn", 220);
    p.soul_hit = effect("effect/hit_soul", 160);
    p.monster_hit = effect("effect/hit_monster", 200);
    p.skill_hit = effect("effect/hit_skill", 520, 60);
    // The heal effect is laid at an angle by whoever shows it (and scaled up): its picture stands up again
    // on a child so it still faces the camera.
    p.heal = Template("effect/heal", [](GameObject& root) {
        GameObject& pic = root.scene().CreateObject("picture", &root);
        pic.transform().setLocalRotation(Quaternion::Euler(85, 0, 0));
        sheetOn(pic, "effect/heal", 14, 55, false);
        pic.GetComponent<SpriteSheetPlayer>()->handBack = Ref<GameObject>(root);
    });
    p.buff = effect("effect/buff", 240);
    p.debuff = effect("effect/debuff", 240);
    p.defeat = effect("effect/defeat", 320);
    p.defeat_boss = effect("effect/defeat_boss", 560, 70);
    p.icon_burst = effect("effect/icon_burst", 120, 80);

    p.damage_number = number("damage_text", 64, Color::white());
    p.friend_number = number("damage_text_friend", 52, Color::rgba8(150, 220, 255));
    p.heal_number = number("heal_text", 60, Color::rgba8(120, 255, 140));
    p.skill_number = number("skill_damage_text", 96, Color::rgba8(255, 190, 60));
    p.exp_number = number("exp_text", 40, Color::rgba8(255, 240, 120));

    p.exp_ball = Template("exp_ball", [](GameObject& root) {
        auto& rb = root.AddComponent<Rigidbody2D>();
        rb.shape = Shape2D::Circle;
        rb.size = {28, 28};
        rb.group = 1; // balls and diamonds pass through each other
        // They land on the floor and bounce off the walls only: in the air and asleep they cost Box2D's
        // broad phase nothing.
        rb.touchesStaticOnly = true;
        rb.bounciness = 0.35f;
        rb.freezeRotation = true;
        sheetOn(root, "effect/expball", 40, 40, true);
        GameObject& move = root.scene().CreateObject("move", &root);
        sheetOn(move, "effect/expball_move", 56, 39, true);
        GameObject& kira = root.scene().CreateObject("kira", &root);
        sheetOn(kira, "effect/expball_kira", 90, 41, true);
        kira.AddComponent<SetViewSprite>(); // the sparkle of arrival obeys the ball option too
        kira.SetActive(false);
        root.AddComponent<ExpBallController>();
    });
    p.diamond = Template("diamond", [](GameObject& root) {
        auto& rb = root.AddComponent<Rigidbody2D>();
        rb.shape = Shape2D::Circle;
        rb.size = {36, 36};
        rb.group = 1;
        rb.touchesStaticOnly = true;
        rb.bounciness = 0.3f;
        rb.freezeRotation = true;
        sheetOn(root, "effect/diamond", 56, 42, true);
        root.AddComponent<DiamondController>();
    });
    return p;
}

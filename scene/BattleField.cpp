/*
 * Builds the battle scene's world: background, floor and side walls, the hero, the monster and the
 * template that souls are made from. The first build step creates the objects and wires hero,
 * monster and effects to their sprites and prefabs, then leaves pointers to them in the shared
 * SceneParts. The soul step reads the world object and the hero's frames back from there, so it
 * has to run second. Positions that depend on the screen's shape are handed to ratio components
 * instead of being fixed here.
 */
#include "scene/BattleField.h"
#include "battle/CharaController.h"
#include "battle/EffectManager.h"
#include "battle/MonsterController.h"
#include "battle/SoulController.h"
#include "content/ContentManifest.h"
#include "data/Character_Sprites.h"
#include "data/Monster_Sprites.h"
#include "data/Stage_Sprites.h"
#include "effects/OverrideSprite.h"
#include "effects/SpriteSheetPlayer.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/BattleLayout.h"
#include "scene/BattlePrefabs.h"
#include "scene/SceneKit.h"
#include "scene/ShapeLayout.h"
#include "screen/RatioMonsterPosition.h"
#include "screen/RatioScale.h"
#include "screen/RatioWidth.h"
#include <algorithm>

namespace {
// Builds the hero's state machine from triggers. The scale curves hold absolute values, so they
// start and end at kPixelScale, the scale the build step gives the hero; with another value there
// the figure would jump in size at each attack.
std::shared_ptr<AnimatorController> heroAnimator(const std::vector<std::shared_ptr<Sprite>>& frames) {
    auto ac = std::make_shared<AnimatorController>();
    ac->addState("normal", SceneKit::spriteLoop("idle", frames, 3));
    auto attack = std::make_shared<AnimationClip>("attack");
    // A squash that roughly keeps the figure's area: at 0.08 s it is 1.15 times as wide and, by
    // the next curve, 0.9 times as tall (1.15 × 0.9 = 1.035), and it is back to normal at 0.2 s.
    attack->addCurve("", AnimProperty::ScaleX,
                     {{0, BattleLayout::kPixelScale},
                      {0.08f, BattleLayout::kPixelScale * 1.15f},
                      {0.2f, BattleLayout::kPixelScale}});
    attack->addCurve("", AnimProperty::ScaleY,
                     {{0, BattleLayout::kPixelScale},
                      {0.08f, BattleLayout::kPixelScale * 0.9f},
                      {0.2f, BattleLayout::kPixelScale}});
    ac->addState("attack", attack);
    auto hurt = std::make_shared<AnimationClip>("damage");
    hurt->addCurve("", AnimProperty::RotationZ, {{0, 0}, {0.05f, 8}, {0.15f, -4}, {0.25f, 0}});
    ac->addState("damage", hurt);
    auto down = std::make_shared<AnimationClip>("down");
    down->addCurve("", AnimProperty::RotationZ, {{0, 0}, {0.3f, 90}});
    // Green and blue fall to 0.6 while red is left alone, which tints the fallen hero red.
    down->addCurve("", AnimProperty::ColorG, {{0, 1}, {0.3f, 0.6f}});
    down->addCurve("", AnimProperty::ColorB, {{0, 1}, {0.3f, 0.6f}});
    ac->addState("down", down);
    // "down" has no exit transition, so the hero stays on the ground until NORMAL is triggered.
    ac->addTransition("Any", "normal", "NORMAL");
    ac->addTransition("Any", "down", "DOWN");
    // "down" is left out on purpose of this list: ATTACK or DAMAGE cannot raise a fallen hero. The
    // other states accept both, so a new hit can cut into a running attack, or restart the damage
    // clip.
    for (const char* from : {"normal", "attack", "damage"}) {
        ac->addTransition(from, "attack", "ATTACK");
        ac->addTransition(from, "damage", "DAMAGE");
    }
    ac->addExitTransition("attack", "normal");
    ac->addExitTransition("damage", "normal");
    return ac;
}
} // namespace

// Needs the scene, the effect manager, the three sprite sets and the prefabs to be in SceneParts
// already; the pointers are dereferenced without a check.
void BattleField::build(SceneParts& p) {
    Scene& scene = *p.scene;
    Stage_Sprites& stageSprites = *p.stageSprites;
    EffectManager& fx = *p.fx;
    Character_Sprites& charaSprites = *p.charaSprites;
    const BattlePrefabs& prefabs = p.prefabs;
    Monster_Sprites& monsterSprites = *p.monsterSprites;
    // --- the world
    // ------------------------------------------------------------------------------------------
    auto& world = scene.CreateObject("World");
    auto& bg = SceneKit::worldSprite(scene, &world, "BackGround", stageSprites.getSprite(0), {0, 0, 50}, 0,
                                     "Background");
    // Covers the view of every shape (the camera shows more on the tall and the wide ones).
    setRates(bg.gameObject().AddComponent<RatioScale>(), ShapeLayout::kBackgroundScale);

    // Floor and walls keep balls and diamonds inside the battle field.
    auto wall = [&](const char* name, Vector3 at, Vector2 size) -> GameObject& {
        auto& o = scene.CreateObject(name, &world);
        o.transform().setLocalPosition(at);
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.bodyType = BodyType2D::Static;
        rb.shape = Shape2D::Box;
        rb.size = size;
        return o;
    };
    // The box is centred on its position, so 20 below kFloorY with a height of 40 puts its top
    // edge exactly at kFloorY.
    wall("Floor", {0, BattleLayout::kFloorY - 20, 0}, {3000, 40});
    // The balls and diamonds touch the floor and the walls only, one contact or two at a time: three velocity
    // iterations solve them as six do, even a ball landing in a corner against a wall (Box2D's usual count
    // is for stacks; two change the bounce in the corner).
    if (auto* physics = PhysicsWorld::current()) physics->velocityIterations = 3;
    // Only the right wall's distances are kept in the layout; the left wall takes the same numbers
    // negated, so the field stays symmetric for each shape.
    const PerShape<float> right = ShapeLayout::kWallX;
    const PerShape<float> left{-right.s9_16, -right.s9_18,  -right.s9_19,
                               -right.s9_21, -right.s10_16, -right.s3_4};
    // Adapted before their bodies wake, so each body starts where its wall stands.
    auto& wallL = wall("Wall L", {-480, 300, 0}, {40, 1400});
    setRates(wallL.AddComponent<AspectWidth>(), left);
    auto& wallR = wall("Wall R", {480, 300, 0}, {40, 1400});
    setRates(wallR.AddComponent<AspectWidth>(), right);

    auto dotFrames = SceneKit::frames(ContentManifest::dotTexture(0), 1);
    // The pivot at the bottom centre puts the feet on the spot and makes the fall turn about them.
    // The sprites are shared, so the souls, which use the same frames, get this pivot too.
    for (auto& f : dotFrames)
        f->pivot = {0.5f, 0.0f};
    // The fighters stand on spots the shape places; they lunge and shake from there, so a shape change
    // while they fight moves their home with them.
    auto& heroSpot = scene.CreateObject("PlayerSpot", &world);
    heroSpot.transform().setLocalPosition(BattleLayout::kHeroAt);
    setRates(heroSpot.AddComponent<AspectWidth>(), ShapeLayout::kHeroX);
    // The local position is zero because the spot carries the placement. Without any frames the
    // hero is still created, with no sprite.
    auto& heroSr = SceneKit::worldSprite(scene, &heroSpot, "Player",
                                         dotFrames.empty() ? nullptr : dotFrames[0], {0, 0, 0}, 10, "Chara");
    GameObject& heroObj = heroSr.gameObject();
    heroObj.tag = "Player";
    heroObj.transform().setLocalScale({BattleLayout::kPixelScale, BattleLayout::kPixelScale, 1});
    heroObj.AddComponent<OverrideSprite>();
    heroObj.AddComponent<Animator>().controller = heroAnimator(dotFrames);
    auto& hero = heroObj.AddComponent<CharaController>();
    hero.chara_sprite = Ref<Character_Sprites>(charaSprites);
    hero.damage_text = prefabs.damage_number;
    hero.heal_text = prefabs.heal_number;
    {
        auto lv = SceneKit::frames("effect/levelup", 2);
        // As a child of the hero it inherits his scale, so the offset of 16 becomes 16 ×
        // kPixelScale in the world.
        auto& fxSr = SceneKit::worldSprite(scene, &heroObj, "LevelUp", lv.empty() ? nullptr : lv[0],
                                           {0, 16, 0}, 60, "Effect");
        // Inside this block `p` is the sheet player and hides the SceneParts parameter.
        auto& p = fxSr.gameObject().AddComponent<SpriteSheetPlayer>();
        p.frames = lv;
        p.fps = SceneKit::sheetFps("effect/levelup");
        // It loops and does not switch itself off, so whoever activates the effect through the
        // hero's reference must also deactivate it.
        p.loop = true;
        p.deactivateAtEnd = false;
        fxSr.gameObject().SetActive(false);
        hero.level_up_effect = Ref<GameObject>(fxSr.gameObject());
    }

    auto& monSpot = scene.CreateObject("EnemySpot", &world);
    monSpot.transform().setLocalPosition(BattleLayout::kMonsterAt);
    setRates(monSpot.AddComponent<AspectMonsterPosition>(), ShapeLayout::kMonsterX);
    auto& monSr = SceneKit::worldSprite(scene, &monSpot, "Enemy", monsterSprites.getMonsterSprite(0),
                                        {0, 0, 0}, 10, "Chara");
    GameObject& monObj = monSr.gameObject();
    monObj.tag = "Enemy";
    monObj.transform().setLocalScale({BattleLayout::kPixelScale, BattleLayout::kPixelScale, 1});
    auto& monster = monObj.AddComponent<MonsterController>();
    monster.damage_text = prefabs.damage_number;
    monster.damage_text_friend = prefabs.friend_number;
    monster.heal_text = prefabs.heal_number;
    monster.skill_damage_text = prefabs.skill_number;
    monster.diamond = prefabs.diamond;

    // These refer to the figures, not their spots, so they stay with a fighter that lunges.
    fx.player_object = Ref<GameObject>(heroObj);
    fx.enemy_object = Ref<GameObject>(monObj);
    p.world = &world;
    p.bg = &bg;
    p.dotFrames = dotFrames;
    p.heroObj = &heroObj;
    p.hero = &hero;
    p.monObj = &monObj;
    p.monster = &monster;
}

// Relies on the world and frames stored by the build step, and on the game manager being set.
void BattleField::buildSouls(SceneParts& p) {
    Scene& scene = *p.scene;
    GameObject& world = *p.world;
    GameManager& gm = *p.gm;
    const std::vector<std::shared_ptr<Sprite>>& dotFrames = p.dotFrames;
    // Souls: figures of earlier lives around the hero.
    auto& souls = scene.CreateObject("Souls", &world);
    gm.soul_parent = Ref<GameObject>(souls);
    // One controller for every soul (each animator keeps its own state): a roster of a hundred reads
    // the same states and clips each frame instead of a hundred copies.
    auto ac = std::make_shared<AnimatorController>();
    ac->addState("normal", SceneKit::spriteLoop("idle", dotFrames, 3));
    auto attack = std::make_shared<AnimationClip>("attack");
    // Souls only tilt. A scale curve like the hero's would overwrite their smaller size.
    attack->addCurve("", AnimProperty::RotationZ, {{0, 0}, {0.06f, 20}, {0.2f, 0}});
    ac->addState("attack", attack);
    ac->addTransition("Any", "attack", "ATTACK");
    ac->addExitTransition("attack", "normal");
    // Frames and controller are captured by value, so the template stays usable after this method
    // has returned.
    gm.soul_template = Template("Soul", [dotFrames, ac](GameObject& root) {
        auto& sr = root.AddComponent<SpriteRenderer>();
        sr.sprite = dotFrames.empty() ? nullptr : dotFrames[0];
        sr.setSortingLayerName("Chara");
        // Same layer as the fighters but below their order of 10, so souls are drawn behind them.
        sr.sortingOrder = 5;
        root.transform().setLocalScale(
            {BattleLayout::kPixelScale * 0.75f, BattleLayout::kPixelScale * 0.75f, 1});
        root.AddComponent<OverrideSprite>();
        root.AddComponent<Animator>().controller = ac;
        root.AddComponent<SoulController>();
    });
}

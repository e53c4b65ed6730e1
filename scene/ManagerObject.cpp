/*
 * Creates the manager, effect and pool objects, and passes pointers to most of them on through
 * SceneParts. p.scene and p.monsterSprites are read at the start, so both must be set before the
 * call. The results, p.gm, p.save, p.gacha and p.fx among them, are written only in the last
 * lines, so nothing called during the build can rely on them. The order in which the components
 * are added matters.
 */
#include "scene/ManagerObject.h"
#include "battle/EffectManager.h"
#include "battle/ObjectPool.h"
#include "data/CSVReader.h"
#include "data/Chara_Master.h"
#include "data/DataBase.h"
#include "data/Game_Parameter.h"
#include "data/Monster_Sprites.h"
#include "data/Status_Manager.h"
#include "gacha/GachaManager.h"
#include "game/GameManager.h"
#include "game/NTP.h"
#include "game/PassiveSkillManager.h"
#include "platform/core/Scene.h"
#include "save/SaveManager.h"
#include "scene/BattlePrefabs.h"
#include "scene/SceneKit.h"

void ManagerObject::build(SceneParts& p, const GameSceneConfig& config) {
    Scene& scene = *p.scene;
    Monster_Sprites& monsterSprites = *p.monsterSprites;
    // The manager object: game state, master data and its loader, save store.
    auto& managerObj = scene.CreateObject("GameManager");
    managerObj.AddComponent<Game_Parameter>();
    managerObj.AddComponent<Status_Manager>();
    auto& gm = managerObj.AddComponent<GameManager>();
    auto& master = managerObj.AddComponent<Chara_Master>();
    (void)master;
    // Only the exact string "db" picks DataBase; every other value gets the CSV reader, which also
    // needs the monster sprites.
    if (config.master == "db") {
        managerObj.AddComponent<DataBase>();
    } else {
        auto& csv = managerObj.AddComponent<CSVReader>();
        csv.monster_sprites = Ref<Monster_Sprites>(monsterSprites);
    }
    auto& save = managerObj.AddComponent<SaveManager>();
    save.min_flush_interval = config.saveEvery;
    // The network time service, for the reward of the time away.
    auto& ntp = managerObj.AddComponent<NTP>();
    gm.ntp = Ref<NTP>(ntp);
    // NTP_URL belongs to the class, not to this component, so it holds for every NTP object and a
    // later build overwrites it.
    NTP::NTP_URL = NTP::resolveUrl(config.timeUrl, config.headless);
    // After the save store: the totals and the roulettes must read the loaded hero and souls.
    auto& gacha = managerObj.AddComponent<GachaManager>();
    managerObj.AddComponent<PassiveSkillManager>();

    auto& fxObj = scene.CreateObject("EffectManager");
    fxObj.tag = "Manager";
    auto& fx = fxObj.AddComponent<EffectManager>();
    scene.CreateObject("ObjectPool").AddComponent<ObjectPool>();

    BattlePrefabs prefabs = BattlePrefabs::make();
    fx.tap_attack_effect = prefabs.tap_hit;
    fx.auto_attack_effect = prefabs.turn_hit;
    fx.friend_attack_effect = prefabs.soul_hit;
    fx.enemy_attack_effect = prefabs.monster_hit;
    fx.skill_attack_effect = prefabs.skill_hit;
    fx.heal_effect = prefabs.heal;
    fx.buff_effect = prefabs.buff;
    fx.debuff_effect = prefabs.debuff;
    fx.defeat_enemy_effect = prefabs.defeat;
    fx.defeat_boss_effect = prefabs.defeat_boss;
    p.managerObj = &managerObj;
    p.gm = &gm;
    p.save = &save;
    p.gacha = &gacha;
    p.fx = &fx;
    // The whole set is kept as well, so later builders can use the same templates without calling
    // make() again.
    p.prefabs = prefabs;
}

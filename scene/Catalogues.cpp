#include "scene/Catalogues.h"
#include "data/Character_Sprites.h"
#include "data/IconSprites.h"
#include "data/Monster_Sprites.h"
#include "data/Stage_Sprites.h"
#include "platform/core/Scene.h"
#include "scene/SceneKit.h"

namespace {
// Pictures of the pack drawn at their pixels times the figure scale; feet on the ground line.
std::shared_ptr<Sprite> figure(const std::shared_ptr<Sprite>& s) {
    if (!s) return nullptr;
    auto c = std::make_shared<Sprite>(*s);
    c->pixelsPerUnit = 1;
    c->pivot = {0.5f, 0.0f};
    return c;
}
} // namespace

void Catalogues::build(SceneParts& p) {
    Scene& scene = *p.scene;
    // Picture catalogues first: the loaders and combatants look them up as they wake.
    auto& pics = scene.CreateObject("Chara_Sprites");
    pics.tag = "Chara_Sprites";
    auto& charaSprites = pics.AddComponent<Character_Sprites>();
    charaSprites.standStyle = figure;
    charaSprites.loadFromResources();
    auto& monsterSprites = pics.AddComponent<Monster_Sprites>();
    monsterSprites.style = figure;
    monsterSprites.loadFromResources();
    auto& stageSprites = scene.CreateObject("Stage_Sprites").AddComponent<Stage_Sprites>();
    stageSprites.loadFromResources();
    for (auto& s : stageSprites.sprites)
        if (s) {
            s = std::make_shared<Sprite>(*s);
            s->pixelsPerUnit = 0.25f; // 270 × 480 pixels fill 1080 × 1920 units
        }
    auto& icons = scene.CreateObject("IconSprites").AddComponent<IconSprites>();
    icons.loadFromResources();
    for (auto* s : {&icons.player_attack, &icons.player_heal, &icons.player_buf, &icons.player_debuf})
        if (*s) {
            *s = std::make_shared<Sprite>(**s);
            (*s)->pixelsPerUnit = 1;
        }
    p.charaSprites = &charaSprites;
    p.monsterSprites = &monsterSprites;
    p.stageSprites = &stageSprites;
    p.icons = &icons;
}

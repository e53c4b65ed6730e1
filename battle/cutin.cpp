/*
 * Sets the hero's picture and starting place whenever the object is enabled, slides the face on
 * faceAnim(), and fires the skill on endEffect(). Ending deactivates the object, so the next
 * activation runs OnEnable() and places the face afresh.
 */
#include "battle/cutin.h"
#include "battle/CharaController.h"
#include "battle/EffectManager.h"
#include "data/Character_Sprites.h"
#include "game/GameManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include <algorithm>
#include <array>
#include <vector>

Vector2 cutin::facePlace(int id) {
    struct Row {
        std::vector<int> ids;
        float x, y;
    };
    static const std::array<Row, 10> rows{{
        {{1}, 100, -200},
        {{6, 7, 13, 14, 19, 21, 30, 33, 34, 49, 50, 56, 80, 88}, 16, -200},
        {{17, 27, 57, 68, 83, 85, 86, 87, 91, 92}, 16, -120},
        {{18, 31, 44, 58, 64, 65, 71}, 16, -140},
        {{66, 67, 75, 76, 79}, 16, -180},
        {{25, 36, 39, 95}, 16, -210},
        {{4, 81}, 16, -60},
        {{73, 90}, 16, -100},
        {{55}, 40, -230},
        {{84}, 80, -157},
    }};
    // The first row listing the id wins: 84 gives (80, -157), while 2 is in no row and gets the
    // default below.
    for (const Row& r : rows)
        if (std::find(r.ids.begin(), r.ids.end(), id) != r.ids.end()) return {r.x, r.y};
    return {16, -157};
}

void cutin::OnEnable() {
    GameManager* gm = GameManager::Instance();
    if (!face || !gm || !gm->player_controller) return;
    const int tid = gm->player_controller->status.texutre_id;
    if (chara_sprite) face->sprite = chara_sprite->getStandSprite(tid);
    Vector2 at = facePlace(tid);
    // Starts 100 left of the table's place, the distance faceAnim() adds back: picture 1 goes from
    // x 0 to 100.
    face->transform().setLocalPosition({at.x - 100, at.y, 0});
}

void cutin::faceAnim() {
    if (!face) return;
    // The target is relative to the current position, so call this once per activation.
    Tweens::LocalMoveX(face->transform(), face->transform().localPosition().x + 100, 0.12f);
}

void cutin::endEffect() {
    if (effect_manager) effect_manager->skillEffect();
    gameObject().SetActive(false);
}

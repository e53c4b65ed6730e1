/*
 * Wires the gacha window, the shard effect and the two reincarnation buttons together. The scene
 * parts it reads must already be filled in, the soul list and status windows among them. The gacha
 * window is made first because the shatter and both buttons refer to it; the shatter and the show
 * then go back into the parts for later builders.
 */
#include "scene/ReincarnationShow.h"
#include "data/Character_Sprites.h"
#include "effects/CameraShake.h"
#include "effects/ShatteredDisplayEffect.h"
#include "gacha/GachaAnimManager.h"
#include "gacha/GachaManager.h"
#include "game/TenseiButton.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/CanvasGroup.h"
#include "scene/GachaWindow.h"
#include "scene/SceneKit.h"

void ReincarnationShow::build(SceneParts& p) {
    Scene& scene = *p.scene;
    GameObject& canvasObj = *p.canvasObj;
    CameraShake& shake = *p.shake;
    Character_Sprites& charaSprites = *p.charaSprites;
    GachaManager& gacha = *p.gacha;
    Camera& cam = *p.cam;
    TenseiButton& tenseiAction = *p.tenseiAction;
    TenseiButton& forcedTensei = *p.forcedTensei;
    // The gacha show, which the screen shatter opens once it has the screen's picture.
    auto& mainGroup = canvasObj.AddComponent<CanvasGroup>();
    GachaWindowRefs refs;
    refs.camera_shake = Ref<CameraShake>(shake);
    refs.main_canvas = Ref<CanvasGroup>(mainGroup);
    refs.character_sprites = Ref<Character_Sprites>(charaSprites);
    refs.gacha_manager = Ref<GachaManager>(gacha);
    refs.popup_canvas = Ref<CanvasGroup>(p.popupGroup);
    refs.soul_list_window = Ref<GameObject>(p.soulListWindow);
    refs.status_window = Ref<GameObject>(p.statusWindow);
    GachaAnimManager& gachaShow = GachaWindow::build(scene, canvasObj, refs);
    SceneKit::closableBy(gachaShow.gameObject(), *gachaShow.next_button); // once the result shows its button
    // The shards fly on a small stage of their own, seen by a camera of their own above everything
    // (the forces suit a view about ten units tall).
    const int postLayer = LayerMask::NameToLayer("PostEffect");
    // The main camera drops the shard layer and the effect camera below sees nothing else. If the
    // layer were number 8, its bit would be 256: cleared in this mask, the only one set in the
    // other.
    cam.cullingMask = LayerMask::Everything & ~(1 << postLayer);
    auto& fxCamObj = scene.CreateObject("EffectCamera");
    fxCamObj.transform().setLocalPosition({10000, 0, -10});
    fxCamObj.layer = postLayer;
    auto& fxCam = fxCamObj.AddComponent<Camera>();
    // This is half the height of the view, so 5 gives the ten units the shard forces suit.
    fxCam.orthographicSize = 5;
    fxCam.depth = 1;
    // Clearing nothing keeps the picture already drawn behind the shards; any other setting would
    // paint over it.
    fxCam.clearFlags = CameraClearFlags::Nothing;
    fxCam.cullingMask = 1 << postLayer;
    auto& shatterObj = scene.CreateObject("ShatteredDisplay");
    shatterObj.transform().setLocalPosition({10000, 0, 0});
    shatterObj.layer = postLayer;
    auto& shatter = shatterObj.AddComponent<ShatteredDisplayEffect>();
    shatter.EffectCamera = Ref<Camera>(fxCam);
    shatter.NextScene = Ref<GameObject>(gachaShow.gameObject());
    p.shatter = &shatterObj;
    p.gachaShow = &gachaShow;
    // Both buttons share one shatter and one gacha window, so either way into a new life plays the
    // same show.
    for (TenseiButton* t : {&tenseiAction, &forcedTensei}) {
        t->GrassEffect = Ref<ShatteredDisplayEffect>(shatter);
        t->gacha_window = Ref<GameObject>(gachaShow.gameObject());
    }
}

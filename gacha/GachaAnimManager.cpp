/*
 * Runs the reincarnation window as two coroutines and a closing callback. OnEnable resets the
 * stage and starts _gachaShow, which plays the beats and ends by awaiting _gachaResult; a touch
 * seen in Update stops the show and starts _gachaResult directly. Both read the drawn character
 * from gacha_manager->gacha_list. is_result marks that the result has begun, so later touches do
 * not start it again. closeGachaWindow tears the stage down behind a white screen, and
 * is_game_wait stays set until its last fade ends.
 */
#include "gacha/GachaAnimManager.h"
#include "audio/Audio_Manager.h"
#include "battle/SoulController.h"
#include "data/Character_Sprites.h"
#include "data/Game_Parameter.h"
#include "effects/CameraShake.h"
#include "gacha/GachaManager.h"
#include "game/GameManager.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include <string>

namespace {
// A mouse press or the first finger touching down this frame.
bool primaryPointerDown() {
    // The count is tested first because touch 0 exists only while something touches the screen. A
    // further finger put down while the first is held does not count.
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
}

constexpr Color kHalfWhite{1, 1, 1, 0.5f};
constexpr Color kClearWhite{1, 1, 1, 0};
} // namespace

void GachaAnimManager::OnEnable() {
    is_closing_ = false;
    GachaScene->SetActive(true);
    setInteractable(false);
    // The end of _gachaShow slides GachaScene down to y = -20, so each activation has to put it
    // back at the origin.
    GachaScene->transform().setLocalPosition({0, 0, 0});
    GachaScene->transform().setLocalRotation(Quaternion::identity());
    White->setColor(kClearWhite);
    Result->SetActive(false);
    gacha_coro = StartCoroutine(_gachaShow());
    if (soul_list_window) soul_list_window->SetActive(false);
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->is_game_wait = true;
    // The new hero takes the field before anything of the show is seen.
    gm->tensei();
    // A 30 in 100 chance, settled once here and read when the window closes.
    gm->is_inter_ad = Random::Range(0.0f, 100.0f) < 30;
}

void GachaAnimManager::Update() {
    if (primaryPointerDown() && !is_result) {
        // The show has to stop first, or it would run on to its own _gachaResult and play the
        // result a second time.
        StopCoroutine(gacha_coro);
        if (auto* am = Audio_Manager::Instance()) am->stopSECoContinuous();
        StartCoroutine(_gachaResult());
    }
    GameManager* gm = GameManager::Instance();
    // Holds the battle for as long as the window is active, even if other code clears the flag in
    // the meantime.
    if (gm && !gm->is_game_wait) gm->is_game_wait = true;
}

Routine GachaAnimManager::_gachaShow() {
    is_result = false;
    White->setColor(Color::white());
    Tweens::Fade(*White, 0, 1);
    // Resuming at the end of the frame means OnEnable has finished, tensei() included, before the
    // draw is read below.
    co_await WaitForEndOfFrame{};

    // Asked once and kept: for star5 the answer is random, so a second call could disagree with
    // the effect already chosen.
    const int p = getPromotion();
    if (p >= 0 && static_cast<size_t>(p) < GachaEffectTemplates.size() &&
        GachaEffectTemplates[static_cast<size_t>(p)]) {
        GameObject& effect = scene().Instantiate(GachaEffectTemplates[static_cast<size_t>(p)], {0, 0, 0},
                                                 Quaternion::identity());
        effect.SetParent(GachaScene.get(), true);
        effect.transform().setLocalScale(scalePromotion());
        GachaEffect = Ref<GameObject>(effect);
        // Hidden until the effect has lain down; the sequence's callback below switches it on.
        NextScene = Ref<GameObject>(effect.Find("NextScene"));
        if (NextScene) NextScene->SetActive(false);
    } else {
        Log::error("GachaAnimManager: no effect for " + std::to_string(p) +
                   " promotions (GachaEffectTemplates holds " + std::to_string(GachaEffectTemplates.size()) +
                   "); the show goes on without it");
    }
    // From here to the end of the beats takes 3.5 s for no promotion, 5.5 s for one (1.5 + 1.4 +
    // 0.6 + 2) and 8.5 s for two (1.5 + 1.4 + 0.6 + 2.2 + 0.8 + 2).
    co_await WaitForSecondsRealtime{1.5f};

    if (p == 0) {
        playSE(27);
        co_await WaitForSecondsRealtime{2};
    } else {
        co_await WaitForSecondsRealtime{1.4f};
        playSE(3);
        main_camera->shake(0.5f, 30, 0);
        co_await WaitForSecondsRealtime{0.6f};
        if (p == 1) {
            playSE(27);
            co_await WaitForSecondsRealtime{2};
        } else {
            co_await WaitForSecondsRealtime{2.2f};
            playSE(25);
            main_camera->shake(0.8f, 80, 0);
            co_await WaitForSecondsRealtime{0.8f};
            playSE(27);
            co_await WaitForSecondsRealtime{2};
        }
    }

    // The effect lies down and the light of the next scene rises from it.
    if (GachaEffect) {
        Transform& et = GachaEffect->transform();
        Sequence s;
        // The move and the turn run together; the turn is the longer, so the callback comes after
        // 1 s, not 0.7 s.
        s.Append(Tweens::LocalMove(et, {0, -4, 10}, 0.7f)).Join(Tweens::LocalRotate(et, {80, 0, 0}, 1));
        Ref<GachaAnimManager> self(this);
        s->OnComplete([self] {
            if (!self) return;
            playSE(19);
            if (self->NextScene) self->NextScene->SetActive(true);
        });
        // Kept so that closeGachaWindow can kill it.
        sequence = s;
    }
    main_camera->shake(6, 10, 4);
    co_await WaitForSecondsRealtime{4};
    playSE(37);
    co_await WaitForSecondsRealtime{2};

    // The capsule in the colour of the drawn rarity rises, drifts, and flies off.
    const int rare = gacha_manager->gacha_list.rare;
    GameObject& made = scene().Instantiate(chara_template, {0, 0, 0}, Quaternion::identity());
    // made is used only up to the next wait. After that the capsule is reached through this Ref,
    // tested each time because the object may have been destroyed while the coroutine slept.
    Ref<GameObject> capsule(made);
    if (auto* sr = made.GetComponentInChildren<SpriteRenderer>(true)) {
        if (rare >= 0 && static_cast<size_t>(rare) < rare_sprites.size())
            sr->sprite = rare_sprites[static_cast<size_t>(rare)];
        else
            Log::error("GachaAnimManager: no capsule picture for rarity " + std::to_string(rare) +
                       " (rare_sprites holds " + std::to_string(rare_sprites.size()) + ")");
    }
    made.SetParent(Charas.get(), true);
    // One x serves both the start and the target, so the capsule rises straight up from y = -2 to
    // a height between 1 and 2.5.
    const float x0 = Random::Range(-1.5f, 1.5f);
    made.transform().setLocalPosition({x0, -2, 0});
    made.transform().setLocalScale({2, 2, 2});
    playSE(22);
    const float h = Random::Range(1.0f, 2.5f);
    Tweens::LocalMove(made.transform(), {x0, h, 0}, 1);
    co_await WaitForSecondsRealtime{1};

    if (capsule) {
        Transform& ct = capsule->transform();
        Tweens::LocalMoveY(ct, ct.localPosition().y - 0.5f, 1).SetLoops(-1, LoopType::Yoyo);
    }
    co_await WaitForSecondsRealtime{2};

    if (capsule) {
        Transform& ct = capsule->transform();
        Tweens::LocalMove(ct, {ct.localPosition().x, 30, 0}, 1);
    }
    Tweens::LocalMoveY(GachaScene->transform(), -20, 1);
    co_await _gachaResult();
}

Routine GachaAnimManager::_gachaResult() {
    // A copy: the drawn row must stay as it is for the whole result, whatever draws next.
    const Chara_Status drawn = gacha_manager->gacha_list;
    const std::shared_ptr<Sprite> picture = standSprite(drawn.texutre_id);
    is_result = true;
    for (auto& star : Stars)
        if (star) star->SetActive(false);
    playSE(21);
    // The stage is swapped for the result only after this fade has had its full second, so the
    // change happens behind solid white.
    Tweens::Fade(*White, 1, 1);
    co_await WaitForSecondsRealtime{1};

    GachaScene->SetActive(false);
    Result->SetActive(true);
    // What the result reveals step by step must start hidden, since an earlier result may have
    // left it showing.
    next_button->gameObject().SetActive(false);
    name_object->SetActive(false);
    if (auto_text) auto_text->SetActive(false);
    new_object->SetActive(false);
    main_camera->stopShake();
    // A shake cut off half way would leave the battle shifted on the screen.
    main_camera->transform().setLocalPosition({0, 0, main_camera->z});
    co_await WaitForSecondsRealtime{0.5f};

    Tweens::Fade(*White, 0, 1);
    GameObject& chara = *result_chara_sprite;
    chara.SetActive(true);
    if (auto* sr = chara.GetComponent<SpriteRenderer>()) sr->sprite = picture;
    chara.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    // The bursts below leave the afterimages enlarged and transparent, so size, colour and picture
    // are set afresh for each result.
    for (GameObject* after : chara.children()) {
        after->transform().setLocalScale({1, 1, 1});
        if (auto* sr = after->GetComponent<SpriteRenderer>()) {
            sr->setColor(kHalfWhite);
            sr->sprite = picture;
        }
    }
    Ref<GameObject> charaRef(chara);
    Tweens::Scale(chara.transform(), 1, 0.5f).OnComplete([charaRef] {
        if (!charaRef) return;
        playSE(30);
        // The afterimages burst out of the picture: a quick wide one and a slow close one.
        struct Burst {
            float scale, seconds;
        };
        const Burst bursts[] = {{2.5f, 0.5f}, {1.8f, 2}};
        // Only the first two children burst, one per entry of bursts; with fewer children the loop
        // ends early.
        for (int i = 0; i < 2 && i < charaRef->childCount(); ++i) {
            GameObject* after = charaRef->child(i);
            Tweens::Scale(after->transform(), bursts[i].scale, bursts[i].seconds);
            if (auto* sr = after->GetComponent<SpriteRenderer>())
                Tweens::Color(*sr, kClearWhite, bursts[i].seconds);
        }
    });
    co_await WaitForSecondsRealtime{1};

    for (size_t i = 0; i < Stars.size(); ++i) {
        // Rarity counts from 0, so rare + 1 stars light up: rare = 2 shows Stars[0] to Stars[2],
        // one every 0.2 s. An empty slot within that range still takes its wait and its sound.
        if (static_cast<int>(i) > drawn.rare) continue;
        if (Stars[i]) Stars[i]->SetActive(true);
        co_await WaitForSecondsRealtime{0.2f};
        playSE(29);
    }
    co_await WaitForSecondsRealtime{0.5f};

    name_text->setText(drawn.name);
    name_object->SetActive(true);
    co_await WaitForSecondsRealtime{0.5f};

    // The change of life has already run: the outgoing hero and every existing soul count as owned.
    if (GameManager* gm = GameManager::Instance()) {
        const auto it = gm->soul_list.find(drawn.id);
        // An id counts as new when soul_list lacks it or holds an empty entry for it.
        if (it == gm->soul_list.end() || !it->second) new_object->SetActive(true);
    }
    // Comes last, so the window cannot be closed from this button while the result is still
    // building up.
    next_button->gameObject().SetActive(true);
}

void GachaAnimManager::closeGachaWindow() {
    // The button stays on screen during the fade; a second press must not pay or advertise twice.
    if (is_closing_) return;
    is_closing_ = true;
    playSE(20);
    Ref<GachaAnimManager> self(this);
    // The teardown waits until the screen is fully white. self guards against the component having
    // been destroyed during those 2.5 s.
    Tweens::Fade(*White, 1, 2.5f).OnComplete([self] {
        if (!self) return;
        GachaAnimManager& m = *self;
        m.setInteractable(true);
        if (auto* am = Audio_Manager::Instance()) am->playBGM();
        if (GameManager* gm = GameManager::Instance()) {
            if (gm->is_inter_ad && m.admob_manager.interstitialShow) m.admob_manager.interstitialShow();
            gm->dropTenseiBonus();
        }
        if (m.status_window) m.status_window->SetActive(false);
        if (m.result_chara_sprite) m.result_chara_sprite->SetActive(false);
        // Must come before is_game_wait is cleared below: while the window is active, Update would
        // set the flag again on the next frame and the battle would stay paused.
        m.gameObject().SetActive(false);
        if (m.GachaEffect) m.scene().Destroy(m.GachaEffect.get());
        if (m.NextScene) m.scene().Destroy(m.NextScene.get());
        if (m.ResCharas)
            for (GameObject* ch : m.ResCharas->children())
                m.scene().Destroy(ch);
        m.sequence.Kill();
        // Captures nothing, so releasing the battle does not depend on this component still
        // existing.
        Tweens::Fade(*m.White, 0, 1).OnComplete([] {
            if (GameManager* g = GameManager::Instance()) {
                g->is_game_wait = false;
                g->is_tensei_running = false;
            }
        });
    });
}

Vector3 GachaAnimManager::scalePromotion() {
    // The narrower the screen, the smaller the effect. 2.5 remains for a ratio without a case of
    // its own; with no GameManager the 9:16 value, 2.2, is used.
    float s = 2.5f;
    GameManager* gm = GameManager::Instance();
    switch (gm ? gm->aspect_ratio : Game_Parameter::RATIO9_16) {
    case Game_Parameter::RATIO9_16:
        s = 2.2f;
        break;
    case Game_Parameter::RATIO9_18:
        s = 2;
        break;
    case Game_Parameter::RATIO9_19:
        s = 1.9f;
        break;
    case Game_Parameter::RATIO9_21:
        s = 1.7f;
        break;
    default:
        break;
    }
    return {s, s, s};
}

int GachaAnimManager::getPromotion() {
    switch (gacha_manager->gacha_list.rare) {
    case Game_Parameter::star5:
        // Two promotions are given to star5 alone, in 70 of 100 draws. The other 30 look like
        // star4, so a single promotion does not tell the two apart.
        return Random::Range(0.0f, 100.0f) < 70 ? 2 : 1;
    case Game_Parameter::star4:
        return 1;
    default:
        return 0;
    }
}

// Static, so tween callbacks can call it without an instance; with no Audio_Manager it does
// nothing.
void GachaAnimManager::playSE(int num) {
    if (auto* am = Audio_Manager::Instance()) am->playSE(num);
}

void GachaAnimManager::setInteractable(bool on) {
    if (main_canvas) main_canvas->interactable = on;
    if (popup_canvas) popup_canvas->interactable = on;
}

std::shared_ptr<Sprite> GachaAnimManager::standSprite(int texutre_id) const {
    const auto& list = character_sprite->stand_sprite;
    // A negative id is ruled out before the cast, which would turn it into a huge index.
    if (texutre_id >= 0 && static_cast<size_t>(texutre_id) < list.size())
        return character_sprite->getStandSprite(texutre_id);
    Log::error("GachaAnimManager: no standing picture for texutre_id " + std::to_string(texutre_id) +
               " (the list holds " + std::to_string(list.size()) + "); the result shows none");
    return nullptr;
}

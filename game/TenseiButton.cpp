#include "game/TenseiButton.h"
#include "audio/Audio_Manager.h"
#include "effects/ShatteredDisplayEffect.h"
#include "gacha/GachaManager.h"
#include "game/GameManager.h"

void TenseiButton::OnButton() {
    // One reincarnation at a time: a second press (a leftover window, an auto countdown) during the
    // show would draw again over the first draw.
    GameManager* gm = GameManager::Instance();
    if (gm && gm->is_tensei_running) return;
    if (!GrassEffect && !gacha_window) return; // nothing would carry the new life out
    if (gm) gm->is_tensei_running = true;
    if (GachaManager) GachaManager->OnCharaGacha();
    if (GrassEffect)
        GrassEffect->OnExecute();
    else if (gacha_window)
        gacha_window->SetActive(true);
    Audio_Manager::Instance()->playSE(4);
    Audio_Manager::Instance()->StopBGM();
}

#include "game/TenseiButton.h"
#include "audio/Audio_Manager.h"
#include "effects/ShatteredDisplayEffect.h"
#include "gacha/GachaManager.h"

void TenseiButton::OnButton() {
    if (GachaManager) GachaManager->OnCharaGacha();
    if (GrassEffect)
        GrassEffect->OnExecute();
    else if (gacha_window)
        gacha_window->SetActive(true);
    Audio_Manager::Instance()->playSE(4);
    Audio_Manager::Instance()->StopBGM();
}

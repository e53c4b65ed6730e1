#include "game/TenseiButton.h"
#include "audio/Audio_Manager.h"
#include "gacha/GachaManager.h"

void TenseiButton::OnButton() {
    if (GachaManager) GachaManager->OnCharaGacha();
    if (gacha_window) gacha_window->SetActive(true);
    Audio_Manager::Instance()->playSE(4);
    Audio_Manager::Instance()->StopBGM();
}

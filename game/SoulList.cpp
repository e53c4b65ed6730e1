/*
 * Writes the soul count when enabled, so later changes show only after the next enabling.
 */
#include "game/SoulList.h"
#include "game/GameManager.h"
#include "platform/core/NumberFormat.h"
#include "platform/ui/Text.h"

void SoulList::OnEnable() {
    if (chara_num)
        chara_num->setText(
            NumberFormat::integer(static_cast<int64_t>(GameManager::Instance()->soul_list.size())) +
            " / 100");
}

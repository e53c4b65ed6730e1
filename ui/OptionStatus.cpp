/*
 * Writes the player's statistics when enabled, then starts a coroutine that rewrites only the
 * stage and reincarnation counts. The two bonuses are read once per showing.
 */
#include "ui/OptionStatus.h"
#include "game/GameManager.h"
#include "platform/core/NumberFormat.h"
#include "platform/ui/Text.h"

void OptionStatus::writeProgress() {
    const GameManager& gm = *GameManager::Instance();
    if (Text* t = max_stage.get()) {
        line_.clear();
        NumberFormat::appendInteger(line_, gm.max_stage);
        t->setText(line_);
    }
    if (Text* t = tensei.get()) {
        line_.clear();
        NumberFormat::appendInteger(line_, gm.tensei_num);
        t->setText(line_);
    }
}

void OptionStatus::OnEnable() {
    const GameManager& gm = *GameManager::Instance();
    writeProgress();
    if (Text* t = min_damage.get()) t->setText("+" + NumberFormat::integer(gm.passive_skill_dmg));
    if (Text* t = heal.get()) t->setText("+" + NumberFormat::integer(gm.passive_skill_heal));
    StartCoroutine(refresh());
}

Routine OptionStatus::refresh() {
    while (true) {
        // Waits first, because OnEnable has just written the same values.
        co_await WaitForSeconds(1);
        writeProgress();
    }
}

// The loop has no end of its own; without this stop, each reopening could add another one.
void OptionStatus::OnDisable() {
    StopAllCoroutines();
}

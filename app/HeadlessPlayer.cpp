#include "app/HeadlessPlayer.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "scene/GameScene.h"
#include <utility>

namespace {
constexpr int kUiFinger = 1; // menus are touched with another finger than the battle field's
constexpr int kDiamondCost = 10;
} // namespace

HeadlessPlayer::HeadlessPlayer(HeadlessBackend& backend, PlayerProfile profile, uint64_t seed)
    : backend_(backend), profile_(std::move(profile)), rng_(seed * 7919 + 17) {
    if (profile_.tapRate > 0) nextBattleTap_ = 0;
    // Say once what this build cannot let the profile do, rather than silently playing another game.
    auto missing = [&](bool wanted, TapTarget t, const char* what) {
        if (wanted && !GameScene::inBuild(t))
            Log::warning("player profile \"" + profile_.name + "\": " + what +
                         " is not in this build of the game; the profile plays without it");
    };
    missing(profile_.tapFairy, TapTarget::Fairy, "the fairy");
    missing(profile_.buyLimitBreaks, TapTarget::HeroLimitBreak, "the status window's limit-break button");
    missing(profile_.buyLimitBreaks, TapTarget::SoulLimitBreak, "the soul list's limit-break buttons");
}

void HeadlessPlayer::beforeFrame(double now) {
    // One touch of the menus a frame at most, and none on the battle field in that frame.
    const bool touched = pressAd(now) || forceTensei(now) || tapFairy(now) || buyLimitBreak(now);
    if (!touched && nextBattleTap_ >= 0 && now + 1e-9 >= nextBattleTap_) {
        // A finger down and up on the battle field.
        backend_.tap(GameScene::battleFieldPoint());
        ++battleTaps_;
        nextBattleTap_ += 1.0 / profile_.tapRate;
    }
}

bool HeadlessPlayer::tapFairy(double now) {
    if (!profile_.tapFairy) return false;
    auto p = GameScene::tapPoint(TapTarget::Fairy);
    if (!p) {
        fairyTapAt_ = -1; // not crossing (or already tapped): the next crossing gets a new moment
        return false;
    }
    // A player who sees it taps it at some moment of its crossing, not on its first frame.
    if (fairyTapAt_ < 0) fairyTapAt_ = now + rng_.range(0.5f, 30.0f);
    if (now < fairyTapAt_) return false;
    backend_.tap(*p, kUiFinger);
    ++fairyTaps_;
    fairyTapAt_ = -1;
    return true;
}

bool HeadlessPlayer::pressAd(double now) {
    // The fairy's offer is taken by a player who taps her; a full-screen ad is put away once it can be.
    auto p = GameScene::tapPoint(TapTarget::AdControl);
    if (!p) {
        adPressAt_ = -1;
        return false;
    }
    if (adPressAt_ < 0) adPressAt_ = now + rng_.range(0.5f, 1.5f); // a moment to read it
    if (now < adPressAt_) return false;
    backend_.tap(*p, kUiFinger);
    adPressAt_ = -1;
    return true;
}

bool HeadlessPlayer::forceTensei(double now) {
    if (profile_.forceTenseiAfterStall <= 0) return false;
    const GameFigures f = GameScene::figures();
    if (f.tensei_num != lastTensei_ || f.now_stage > lastStage_) {
        if (f.tensei_num != lastTensei_) forcedDoneAt_ = -1; // the new life has begun
        lastTensei_ = f.tensei_num;
        lastStage_ = f.now_stage;
        stageSince_ = now;
    }
    if (forcedDoneAt_ >= 0) {
        if (now - forcedDoneAt_ < 30) return false; // the reincarnation show is still on
        forcedDoneAt_ = -1;
    }
    if (forcedAt_ >= 0) {
        if (auto yes = GameScene::tapPoint(TapTarget::ForcedTenseiConfirm)) {
            backend_.tap(*yes, kUiFinger);
            ++forcedConfirms_;
            forcedAt_ = -1;
            forcedDoneAt_ = now;
            return true;
        }
        if (now - forcedAt_ < 2) return false;
        forcedAt_ = -1; // no confirmation came: try again once the conditions hold again
    }
    if (f.is_tutorial || f.hero_dead || f.is_game_wait || f.diamond_num < kDiamondCost) return false;
    if (now - stageSince_ < profile_.forceTenseiAfterStall) return false;
    auto button = GameScene::tapPoint(TapTarget::ForcedTensei);
    if (!button) return false;
    backend_.tap(*button, kUiFinger);
    forcedAt_ = now;
    return true;
}

bool HeadlessPlayer::buyLimitBreak(double now) {
    if (!profile_.buyLimitBreaks || now < nextBuyAt_) return false;
    const GameFigures f = GameScene::figures();
    // A stalled life keeps what the forced reincarnation costs and spends the rest.
    const bool saving =
        profile_.forceTenseiAfterStall > 0 && now - stageSince_ >= profile_.forceTenseiAfterStall * 0.5;
    const int keep = saving ? kDiamondCost : 0;
    auto press = [&](std::optional<Vector2> p) {
        if (!p) return false;
        backend_.tap(*p, kUiFinger);
        nextBuyAt_ = now + profile_.pressGap; // a person needs a moment between two presses
        return true;
    };
    if (f.diamond_num < kDiamondCost + keep || f.hero_dead) {
        // Nothing to buy: close the menu window this player opened, back to the battle.
        if (menuOpened_ && press(GameScene::tapPoint(TapTarget::MenuClose))) {
            menuOpened_ = false;
            return true;
        }
        return false;
    }
    // The least broken character first: a soul among the rows in view of the soul list (it is not
    // scrolled), or else the hero through the status window.
    const auto soul = GameScene::tapPoint(TapTarget::SoulLimitBreak);
    const int soulBreaks = GameScene::soulLimitBreakCount();
    if (soul && soulBreaks >= 0 && soulBreaks <= f.hero_break_through) return press(soul);
    // While the battle waits (a monster's death routine, the gacha after a reincarnation) the rows in
    // view stay pressable when the list is shown; the tabs and the hero's button wait for the battle.
    if (f.is_game_wait) return false;
    if (!lookedAtSouls_) {
        lookedAtSouls_ = true; // the soul list is open now (its tab is not pressable then), or opens
        if (press(GameScene::tapPoint(TapTarget::SoulListTab))) {
            menuOpened_ = true;
            return true;
        }
    }
    if (press(GameScene::tapPoint(TapTarget::HeroLimitBreak))) {
        lookedAtSouls_ = false;
        return true;
    }
    if (press(GameScene::tapPoint(TapTarget::StatusWindowTab))) {
        menuOpened_ = true;
        return true;
    }
    return false;
}

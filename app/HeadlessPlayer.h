#pragma once
#include "app/PlayerProfile.h"
#include "platform/core/Random.h"
#include <cstdint>

class HeadlessBackend;

// A simulated player for headless runs. Before every frame it decides what a player of its profile would
// touch and puts the finger there through the backend: the battle field, the fairy and the ads' controls, the
// forced reincarnation and its confirmation, the menus' limit-break buttons. Nothing is called on the game
// directly, so a profile plays the same game a person does.
class HeadlessPlayer {
public:
    HeadlessPlayer(HeadlessBackend& backend, PlayerProfile profile, uint64_t seed);

    // Called once before each frame with the game time reached so far.
    void beforeFrame(double now);

    int64_t battleTaps() const { return battleTaps_; }
    int64_t fairyTaps() const { return fairyTaps_; }
    int64_t forcedTenseiTaps() const { return forcedConfirms_; }
    const PlayerProfile& profile() const { return profile_; }

private:
    bool tapFairy(double now);
    bool pressAd(double now);
    bool forceTensei(double now);
    bool buyLimitBreak(double now);

    HeadlessBackend& backend_;
    PlayerProfile profile_;
    // The player's own decisions (when to tap the fairy) draw from a source of their own, so a profile
    // does not shift the game's draws and a run still replays from its seed.
    SeededRandom rng_;

    double nextBattleTap_ = -1;
    int64_t battleTaps_ = 0;

    double fairyTapAt_ = -1; // when to tap the fairy now crossing; -1 while none is
    int64_t fairyTaps_ = 0;
    double adPressAt_ = -1; // when to press the ad's control now on screen; -1 while none is

    int32_t lastStage_ = 0, lastTensei_ = -1;
    double stageSince_ = 0; // game time of the life's last new stage
    double forcedAt_ = -1;  // the forced-reincarnation button was pressed then; waiting for the confirmation
    double forcedDoneAt_ = -1; // the confirmation was pressed then; waiting for the new life
    int64_t forcedConfirms_ = 0;

    double nextBuyAt_ = 0;
    bool menuOpened_ = false, lookedAtSouls_ = false;
};

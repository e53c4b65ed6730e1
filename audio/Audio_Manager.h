#pragma once
#include "data/SingletonComponent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include <memory>
#include <string>
#include <vector>

class Text;

// Owns the music and the effect source. Music rotates through `bgms` at random, one play per track, and
// shows each new title; the reincarnation gacha fades it out into `gacha_bgm`, looped until playBGM().
// Effects are played by their index in `ses`.
class Audio_Manager : public SingletonComponent<Audio_Manager> {
public:
    std::vector<std::shared_ptr<AudioClip>> bgms;
    std::vector<std::shared_ptr<AudioClip>> ses;
    Ref<AudioSource> BGM;
    Ref<AudioSource> SE;
    // Now-playing title; its object carries the title animation, which runs each time it is shown.
    Ref<Text> text;
    std::shared_ptr<AudioClip> gacha_bgm;
    bool is_pause = false;
    // Hold-off after a start, so the rotation never starts two tracks within a second.
    float wait_time = 1;
    RoutineHandle cor;

    // Fills the clip tables from resource names ("bgm/<name>", "se/se_00", ...). Music tracks are named by
    // their titles in the content manifest ("夜明けの港"). Missing music tracks are left out of the
    // rotation; a missing effect keeps its slot (as nothing) so the indices stay put.
    void loadClips(const std::vector<std::string>& music, const std::vector<std::string>& effects,
                   const std::string& gacha);

    void playBGM();
    void StopBGM();
    void playSE(int num);
    void playSE_one(int num);
    void playSEContinuous(int num, int count);
    void stopSECoContinuous();

    // A volume setting (0..100) as a source volume.
    static float volumeOf(int setting);

protected:
    void Start() override;
    void Update() override;

private:
    Routine _fadeToGachaBGM();
    Routine _playSEContinuous(int num, int count);
    bool validSE(int num) const;
    bool present(const Ref<AudioSource>& source, bool& warned, const char* which);
    RoutineHandle fade_;
    bool warnedNoTracks_ = false;
    // The title line, made in a buffer kept from one track to the next.
    std::string title_;
    bool warnedNoBGM_ = false;
    bool warnedNoSE_ = false;
};

#pragma once
// A scene with the audio manager as the game sets it up: a music and an effect source, the now-playing
// title with its animation, and silent clips of known lengths.
#include "audio/Audio_Manager.h"
#include "audio/BGMtextAnimation.h"
#include "data/Game_Parameter.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "tests/platform/HeadlessEngine.h"
#include <memory>
#include <string>
#include <vector>

struct AudioFixture {
    HeadlessEngine h;
    GameObject* titleObject = nullptr;
    Text* title = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    Audio_Manager* audio = nullptr;

    // Tracks of the given lengths named "track_0".., effects of `effectSeconds` each, a 30 s gacha track.
    explicit AudioFixture(std::vector<float> trackSeconds = {8}, int effectCount = 38,
                          float effectSeconds = 0.5f) {
        Game_Parameter::resetStatics();
        auto& canvas = h.scene().CreateObject("Canvas", nullptr, true);
        titleObject = &h.scene().CreateObject("BGM_Text", &canvas, true);
        titleObject->transform().setAnchoredPosition({200, -40});
        title = &titleObject->AddComponent<Text>();
        titleObject->AddComponent<BGMtextAnimation>();
        titleObject->SetActive(false);

        auto& root = h.scene().CreateObject("Audio");
        music = &h.scene().CreateObject("BGM", &root).AddComponent<AudioSource>();
        effects = &h.scene().CreateObject("SE", &root).AddComponent<AudioSource>();
        audio = &root.AddComponent<Audio_Manager>();
        for (size_t i = 0; i < trackSeconds.size(); ++i)
            audio->bgms.push_back(AudioClip::silent("track_" + std::to_string(i), trackSeconds[i]));
        for (int i = 0; i < effectCount; ++i)
            audio->ses.push_back(AudioClip::silent("se_" + std::to_string(i), effectSeconds));
        audio->gacha_bgm = AudioClip::silent("gacha", 30);
        audio->BGM = music;
        audio->SE = effects;
        audio->text = title;
    }
    ~AudioFixture() { Game_Parameter::resetStatics(); }

    std::string playing() const { return music->clip ? music->clip->name() : ""; }
};

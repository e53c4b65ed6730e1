#pragma once
// An options window with one volume slider (0..100, not snapped) and a save store that only keeps flags.
#include "data/Game_Parameter.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/SaveManager.h"
#include "tests/platform/HeadlessEngine.h"

struct VolumeSliders {
    HeadlessEngine h;
    SaveManager* save = nullptr;
    AudioSource* source = nullptr;
    Slider* slider = nullptr;
    Text* label = nullptr;
    GameObject* sliderObject = nullptr;

    VolumeSliders() {
        Game_Parameter::resetStatics();
        auto& manager = h.scene().CreateObject("GameManager");
        save = &manager.AddComponent<SaveManager>();
        save->setEnabled(false); // registered, but loads and writes no files here
        source = &h.scene().CreateObject("BGM").AddComponent<AudioSource>();
        auto& canvas = h.scene().CreateObject("Canvas", nullptr, true);
        sliderObject = &h.scene().CreateObject("Slider", &canvas, true);
        slider = &sliderObject->AddComponent<Slider>();
        slider->minValue = 0;
        slider->maxValue = 100;
        label = &h.scene().CreateObject("Label", &canvas, true).AddComponent<Text>();
    }
    ~VolumeSliders() { Game_Parameter::resetStatics(); }
};

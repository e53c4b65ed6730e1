/*
 * Ties a music volume slider to the stored setting: Start loads the setting into the slider, and
 * changeVolume carries each later move to the setting, the label, the audio source and the save.
 */
#include "audio/BGM.h"
#include "audio/Audio_Manager.h"
#include "data/Game_Parameter.h"
#include "platform/core/Log.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/SaveManager.h"
#include <cmath>
#include <string>

void BGM::Start() {
    auto* slider = GetComponent<Slider>();
    if (!slider) {
        Log::error("BGM on " + name() + " has no Slider");
        return;
    }
    // Set before the listener is added, so changeVolume is called by hand once to bring label and
    // source into line.
    slider->setValue(static_cast<float>(Game_Parameter::bgm));
    changeVolume();
    slider->onValueChanged.AddListener(*this, &BGM::changeVolume);
}

void BGM::changeVolume() {
    auto* slider = GetComponent<Slider>();
    if (!slider) return;
    // Nearest whole number, halves to even (30.5 → 30, 31.5 → 32).
    Game_Parameter::bgm = static_cast<int>(std::nearbyint(slider->value()));
    text->setText("BGM: " + std::to_string(Game_Parameter::bgm));
    source->setVolume(Audio_Manager::volumeOf(Game_Parameter::bgm));
    // Without a SaveManager the new volume still applies, but is not saved from here.
    if (auto* save = SaveManager::Instance()) save->saveParam();
}

/*
 * Ties a slider to the sound-effect setting. Start seeds the slider from the stored number, and
 * from then on each change is rounded, written back, shown as text, applied to the source and
 * saved.
 */
#include "audio/SE.h"
#include "audio/Audio_Manager.h"
#include "data/Game_Parameter.h"
#include "platform/core/Log.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/SaveManager.h"
#include <cmath>
#include <string>

void SE::Start() {
    auto* slider = GetComponent<Slider>();
    if (!slider) {
        Log::error("SE on " + name() + " has no Slider");
        return;
    }
    // Seeded before the listener is added, so the direct call below brings the label and source
    // volume into line once.
    slider->setValue(static_cast<float>(Game_Parameter::se));
    changeVolume();
    slider->onValueChanged.AddListener(*this, &SE::changeVolume);
}

void SE::changeVolume() {
    auto* slider = GetComponent<Slider>();
    if (!slider) return;
    // Nearest whole number, halves to even (30.5 → 30, 31.5 → 32).
    Game_Parameter::se = static_cast<int>(std::nearbyint(slider->value()));
    text->setText("SE: " + std::to_string(Game_Parameter::se));
    source->setVolume(Audio_Manager::volumeOf(Game_Parameter::se));
    if (auto* save = SaveManager::Instance()) save->saveParam();
}

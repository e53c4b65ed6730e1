/*
 * Keeps one volume setting in step with a slider by comparing values in OnGUI; `slider_content`
 * picks which setting.
 */
#include "audio/ConfigSlider.h"
#include "data/Game_Parameter.h"
#include "platform/ui/Slider.h"
#include <cmath>

void ConfigSlider::Start() {
    slider = GetComponent<Slider>();
    if (slider_content == "BGM") slider->setValue(static_cast<float>(Game_Parameter::bgm));
    if (slider_content == "SE") slider->setValue(static_cast<float>(Game_Parameter::se));
}

void ConfigSlider::OnGUI() {
    if (slider->value() == old_value) return;
    // Rounds down before storing, so 7.8 becomes 7 and the next call sees no change.
    slider->setValue(std::floor(slider->value()));
    changeVolume();
    old_value = slider->value();
}

// Any other `slider_content` leaves both settings alone.
void ConfigSlider::changeVolume() {
    int v = static_cast<int>(std::floor(slider->value()));
    if (slider_content == "BGM") Game_Parameter::bgm = v;
    if (slider_content == "SE") Game_Parameter::se = v;
}

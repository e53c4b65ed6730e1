#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <string>

class Slider;

// A plainer volume slider: writes the whole-number setting named by `slider_content` ("BGM" or "SE") and
// nothing else (no source volume, no save request).
class ConfigSlider : public Component {
public:
    Ref<Slider> slider;
    std::string slider_content = "BGM";
    float old_value = 0;

    void changeVolume();

protected:
    void Start() override;
    void OnGUI() override;
};

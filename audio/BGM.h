#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Text;

// The music volume slider of the options window: sits on a Slider, keeps Game_Parameter::bgm,
// its label and `source` in step with it, and has the setting saved.
class BGM : public Component {
public:
    Ref<Text> text;
    Ref<AudioSource> source;

    // Bound to the slider's value change on the first frame (the scene need not bind it).
    void changeVolume();

protected:
    void Start() override;
};

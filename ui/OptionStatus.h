#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <string>

class Text;

// The options window's statistics: highest stage and reincarnations (rewritten every second while the
// window is open), and the passive minimum-damage and heal bonuses.
class OptionStatus : public Component {
public:
    Ref<Text> max_stage, tensei, min_damage, heal;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine refresh();
    void writeProgress();
    std::string line_;
};

#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <vector>

class CharaController;

// Holds the heroes placed in the scene; kept for the scene's wiring, no rule reads it.
class CharaManager : public Component {
public:
    std::vector<Ref<CharaController>> Charas;
    bool is_attack = false;
};

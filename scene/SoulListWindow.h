#pragma once
#include "scene/SceneParts.h"

// The soul list window: the "N / 100" header, the sort choice and the recycled soul rows.
class SoulListWindow {
public:
    // A row of the list (canvas units).
    static constexpr Vector2 kRowSize{760, 280};

    static void build(SceneParts& p);
};

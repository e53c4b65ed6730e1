#pragma once
#include "scene/SceneParts.h"

// The menu bar at the foot of the screen: one tab a window (status, souls, options). A tab slides its
// window in and puts the other two away; the pressed tab stays lit until another tab is pressed or its
// window is closed.
class MenuBar {
public:
    // In the menu bar above the banner's strip (BottomPanel), below the windows; the menu windows leave
    // its strip uncovered.
    static void build(SceneParts& p);
};

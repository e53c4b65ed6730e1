#pragma once
#include "scene/SceneParts.h"

// The menu bar at the foot of the screen: one tab a window (status, souls, options). A tab slides its
// window in and puts the other two away; the pressed tab stays lit until another tab is pressed or its
// window is closed.
class MenuBar {
public:
    // Built last of the menus, so the tabs stay pressable above an open window.
    static void build(SceneParts& p);
};

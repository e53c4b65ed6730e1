#pragma once

struct SceneParts;

// The fairy who crosses the battle with her gift, and the window that offers diamonds for a video. She
// flies on a canvas of her own, above the battle sprites and below the windows; her window is one of the
// battle's windows.
class FairyWindow {
public:
    static void build(SceneParts& p);
};

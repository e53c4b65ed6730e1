#pragma once

struct SceneParts;

// The fairy who crosses the battle with her gift, and the window that offers diamonds for a video. She
// flies on a canvas of her own, above the battle sprites; her window stands above her.
class FairyWindow {
public:
    static void build(SceneParts& p);
};

#pragma once
#include "platform/ads/AdSettings.h"

struct SceneParts;

// The ads: the controller that talks to the ad service, and the house ads' own screens (the banner strip
// at the bottom, the full-screen card, the video) on a canvas above everything else.
class AdOverlay {
public:
    static void build(SceneParts& p, const AdSettings& settings, bool headless);
};

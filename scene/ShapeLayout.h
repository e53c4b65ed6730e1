#pragma once
#include "platform/core/Math.h"

// The layout of each screen shape, as the adapters of screen/ apply it. docs/layout.md shows the same
// table for artists; change a value in both places.
//
// The camera shows the whole 1080-unit width of the field on the tall shapes (and more on the wide ones),
// so the fighters keep their place; the extra height is sky and ground. The UI canvas is always 1920
// units high, so on tall shapes one canvas unit covers more of the world: the HUD beside the fighters is
// scaled back by the same factor to stay with them.

// One value for each shape, in the order 9:16, 9:18, 9:19, 9:21, 10:16, 3:4.
template <class V> struct PerShape { V s9_16, s9_18, s9_19, s9_21, s10_16, s3_4; };

// Sets an adapter's six values.
template <class A, class V> A& setRates(A& a, const PerShape<V>& v) {
    a.rate_16_9 = v.s9_16;
    a.rate_18_9 = v.s9_18;
    a.rate_19_9 = v.s9_19;
    a.rate_21_9 = v.s9_21;
    a.rate_10_16 = v.s10_16;
    a.rate_3_4 = v.s3_4;
    return a;
}

struct ShapeLayout {
    // Half the world height the main camera shows.
    static constexpr PerShape<float> kCameraSize{960, 1080, 1140, 1260, 960, 960};
    // The stage background (1080 × 1920 units at scale 1) covers the view.
    static constexpr PerShape<float> kBackgroundScale{1, 1.125f, 1.1875f, 1.3125f, 1.1112f, 1.3334f};
    // The HUD beside the fighters (hit-point bars, roulette gauges): 960 / camera size.
    static constexpr PerShape<float> kFieldHudScale{1, 0.8889f, 0.8421f, 0.7619f, 1, 1};
    // Where the fighters stand (world x); the wide shapes spread them over the wider field.
    static constexpr PerShape<float> kHeroX{250, 250, 250, 250, 270, 310};
    static constexpr PerShape<float> kMonsterX{-220, -220, -220, -220, -250, -300};
    // The walls that keep balls and diamonds on the field (world x of the right wall; the left mirrors).
    static constexpr PerShape<float> kWallX{480, 480, 480, 480, 580, 700};
    // The hero's hit-point bar (field HUD units), the monster's beside its own x.
    static constexpr PerShape<float> kHeroBarX{220, 220, 220, 220, 250, 290};
    // Room kept for the banner at the bottom when the screen reports no density (canvas units).
    static constexpr PerShape<float> kFooterHeight{145, 145, 145, 145, 145, 145};
    // How far the menu bar rises above its place when the banner is at its largest (canvas units).
    static constexpr PerShape<float> kMenuBarRise{40, 40, 40, 40, 40, 40};
    // Where the menu bar stands: above a middle-sized banner's strip (2 × 50 + 5).
    static constexpr float kMenuBarY = 105;
    static constexpr float kMenuBarHeight = 100;
};

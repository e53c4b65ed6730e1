// What the compositor draws again: the area where the pieces of two frames differ, in order.
#include "platform/backend/SdlDamage.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
struct P {
    int id;
    SDL_Rect r;
    bool exact = true;
};

SdlDamage::Key keyOf(const P& p) {
    SdlDamage::Key k;
    k.content = uint64_t(p.id);
    k.dst[0] = p.r.x, k.dst[1] = p.r.y, k.dst[2] = p.r.w, k.dst[3] = p.r.h;
    return k;
}

void frame(SdlDamage& d, const std::vector<P>& pieces, bool whole = false) {
    d.begin(160, 160);
    for (const P& p : pieces)
        d.add(keyOf(p), p.r, p.exact);
    d.settle(whole);
}

// Every pixel inside the area, and whether a point is in it.
int areaOf(const SdlDamage& d) {
    int a = 0;
    for (const SDL_Rect& r : d.rects())
        a += r.w * r.h;
    return a;
}
bool inArea(const SdlDamage& d, int x, int y) {
    const SDL_Point p{x, y};
    for (const SDL_Rect& r : d.rects())
        if (SDL_PointInRect(&p, &r)) return true;
    return false;
}
} // namespace

TEST(SdlDamage, TheAreaIsWherePiecesWereAddedRemovedChangedOrReordered) {
    const P back{1, {0, 0, 160, 160}};
    const P a{2, {16, 16, 16, 16}}, b{3, {24, 24, 16, 16}}, c{4, {120, 120, 8, 8}};
    struct Case {
        std::string name;
        std::vector<P> next;
        std::vector<SDL_Point> inside, outside;
        int area; // -1: not checked
    };
    const std::vector<P> first{back, a, b, c};
    const std::vector<Case> cases = {
        {"the same frame", first, {}, {{20, 20}, {122, 122}}, 0},
        {"one moved", {back, a, b, {4, {128, 120, 8, 8}}}, {{122, 122}, {134, 122}}, {{20, 20}}, -1},
        {"one gone", {back, a, b}, {{122, 122}}, {{20, 20}, {30, 30}}, 8 * 8},
        {"one added", {back, a, b, c, {5, {64, 64, 8, 8}}}, {{66, 66}}, {{20, 20}}, 8 * 8},
        {"two that overlap swapped", {back, b, a, c}, {{20, 20}, {30, 30}}, {{122, 122}}, -1},
        {"its picture changed", {back, {9, a.r}, b, c}, {{20, 20}}, {{38, 38}, {122, 122}}, 16 * 16},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        SdlDamage d;
        frame(d, first);
        ASSERT_TRUE(d.whole()); // nothing known yet
        frame(d, t.next);
        EXPECT_FALSE(d.whole());
        for (SDL_Point p : t.inside)
            EXPECT_TRUE(inArea(d, p.x, p.y)) << p.x << "," << p.y;
        for (SDL_Point p : t.outside)
            EXPECT_FALSE(inArea(d, p.x, p.y)) << p.x << "," << p.y;
        if (t.area >= 0) {
            EXPECT_EQ(areaOf(d), t.area);
        }
        // The rectangles do not overlap.
        for (size_t i = 0; i < d.rects().size(); ++i)
            for (size_t j = i + 1; j < d.rects().size(); ++j)
                EXPECT_FALSE(SDL_HasIntersection(&d.rects()[i], &d.rects()[j]));
    }
}

TEST(SdlDamage, APieceThatCannotBeCutIsTakenWholeAndAnUnknownTargetIsDrawnWhole) {
    SdlDamage d;
    // A scaled blit under a small change: all of it is drawn again, and what it then meets.
    const P back{1, {0, 0, 160, 160}}, glow{2, {40, 40, 48, 48}, false}, dot{3, {40, 40, 8, 8}};
    const P later{4, {80, 80, 40, 8}, false};
    frame(d, {back, glow, later, dot});
    frame(d, {back, glow, later, {5, dot.r}});
    EXPECT_FALSE(d.whole());
    EXPECT_TRUE(inArea(d, 40, 40) && inArea(d, 87, 87) && inArea(d, 119, 87));
    EXPECT_FALSE(inArea(d, 8, 8));
    // The next frame's target was touched by someone else, or is not known: everything.
    frame(d, {back, glow, later, {5, dot.r}}, true);
    EXPECT_TRUE(d.whole());
    d.forget();
    frame(d, {back, glow, later, {5, dot.r}});
    EXPECT_TRUE(d.whole());
    frame(d, {back, glow, later, {5, dot.r}});
    EXPECT_EQ(areaOf(d), 0);
    // Most of the screen changed: drawn whole in one go.
    frame(d, {{7, back.r}, glow, later, {5, dot.r}});
    EXPECT_TRUE(d.whole());
    EXPECT_EQ(d.share(), 1);
}

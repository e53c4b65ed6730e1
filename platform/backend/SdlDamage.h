#pragma once
#include <SDL.h>
#include <cstdint>
#include <vector>

// What changed on screen between two frames drawn into a surface that keeps its pixels, worked out from
// the pieces each frame draws. A pixel can only differ from the last frame where a piece was added,
// removed, changed or moved in the order of what covers it; that area (on a grid of tiles) is what the
// renderer draws again, every piece that meets it, in order, cut to it.
//
// A piece that does not draw the same pixels when cut (a blit SDL scales, triangles) is never cut: the
// area grows to hold all of it, and it is drawn whole.
class SdlDamage {
public:
    // Small tiles: the area hugs what changed (a soul, a number) without many more rectangles.
    static constexpr int kTile = 8;
    // Past this share of the screen, everything is drawn again in one go.
    static constexpr double kWholeShare = 0.55;

    // Everything that decides what a piece draws. `content` changes whenever the pixels drawn from do.
    struct Key {
        uint64_t content = 0;
        uint64_t shape = 0; // triangles: a hash of their vertices and indices
        int32_t kind = 0, mode = 0, flip = 0, clipOn = 0;
        int32_t src[4] = {}, dst[4] = {}, clip[4] = {};
        uint32_t color = 0, count = 0;
        bool operator==(const Key&) const = default;
    };
    struct Piece {
        Key key;
        uint64_t hash = 0;
        SDL_Rect bounds{}; // every pixel it may write
        bool exact = true; // drawn cut to a part of its bounds, it writes there what it writes whole
    };

    // Starts a frame of w × h pixels: the last frame's pieces are kept to compare with.
    void begin(int w, int h);
    void add(const Key& key, const SDL_Rect& bounds, bool exact);
    // Compares this frame's pieces with the last frame's and settles what to draw again. `whole`: the
    // target does not hold the last frame (the first frame, a resize, another surface), so everything.
    void settle(bool whole);
    // The next frame draws everything (what the target holds is not known).
    void forget() { known_ = false; }

    bool whole() const { return whole_; }
    // The area to draw again: disjoint rectangles on the screen, by their top edge.
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    // Whether a rectangle meets the area.
    bool touches(const SDL_Rect& r) const;
    // The share of the screen's tiles drawn again.
    double share() const { return share_; }
    const std::vector<Piece>& pieces() const { return now_; }

    static uint64_t hashOf(const Key& k);
    static uint64_t hashBytes(const void* data, size_t n, uint64_t seed);

private:
    void mark(const SDL_Rect& r);
    bool allMarked(const SDL_Rect& r) const;
    // The tiles a rectangle covers (false: none on screen).
    bool tileSpan(const SDL_Rect& r, int& tx0, int& ty0, int& tx1, int& ty1) const;
    void compare();
    void makeRects();

    int w_ = 0, h_ = 0, tilesX_ = 0, tilesY_ = 0;
    bool known_ = false; // the last frame's pieces are what the target holds
    bool whole_ = true;
    double share_ = 1;
    std::vector<Piece> last_, now_;
    std::vector<uint8_t> tiles_;
    std::vector<SDL_Rect> rects_;
    std::vector<int> open_, openNext_; // rectangles still growing downwards while they are made
};

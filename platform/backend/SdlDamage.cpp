#include "platform/backend/SdlDamage.h"
#include <algorithm>
#include <cstring>

uint64_t SdlDamage::hashBytes(const void* data, size_t n, uint64_t seed) {
    // FNV-1a over 64-bit words, then the tail byte by byte: only to skip full comparisons quickly.
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = seed ^ 0xcbf29ce484222325ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

uint64_t SdlDamage::hashOf(const Key& k) {
    return hashBytes(&k, sizeof k, 0);
}

void SdlDamage::begin(int w, int h) {
    if (w != w_ || h != h_) {
        w_ = w, h_ = h;
        tilesX_ = (w + kTile - 1) / kTile;
        tilesY_ = (h + kTile - 1) / kTile;
        tiles_.assign(size_t(tilesX_) * size_t(tilesY_), 0);
        known_ = false;
    }
    last_.swap(now_);
    now_.clear();
}

void SdlDamage::add(const Key& key, const SDL_Rect& bounds, bool exact) {
    Piece& p = now_.emplace_back();
    p.key = key;
    p.hash = hashOf(key);
    p.bounds = bounds;
    p.exact = exact;
}

bool SdlDamage::tileSpan(const SDL_Rect& r, int& tx0, int& ty0, int& tx1, int& ty1) const {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, w_), y1 = std::min(r.y + r.h, h_);
    if (r.w <= 0 || r.h <= 0 || x1 <= x0 || y1 <= y0) return false;
    tx0 = x0 / kTile, ty0 = y0 / kTile, tx1 = (x1 - 1) / kTile, ty1 = (y1 - 1) / kTile;
    return true;
}

void SdlDamage::mark(const SDL_Rect& r) {
    int tx0, ty0, tx1, ty1;
    if (!tileSpan(r, tx0, ty0, tx1, ty1)) return;
    for (int ty = ty0; ty <= ty1; ++ty)
        std::memset(&tiles_[size_t(ty) * size_t(tilesX_) + size_t(tx0)], 1, size_t(tx1 - tx0 + 1));
}

bool SdlDamage::allMarked(const SDL_Rect& r) const {
    int tx0, ty0, tx1, ty1;
    if (!tileSpan(r, tx0, ty0, tx1, ty1)) return true;
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx)
            if (!tiles_[size_t(ty) * size_t(tilesX_) + size_t(tx)]) return false;
    return true;
}

bool SdlDamage::touches(const SDL_Rect& r) const {
    if (whole_) return r.w > 0 && r.h > 0;
    int tx0, ty0, tx1, ty1;
    if (!tileSpan(r, tx0, ty0, tx1, ty1)) return false;
    for (int ty = ty0; ty <= ty1; ++ty) {
        const uint8_t* row = &tiles_[size_t(ty) * size_t(tilesX_)];
        for (int tx = tx0; tx <= tx1; ++tx)
            if (row[tx]) return true;
    }
    return false;
}

void SdlDamage::compare() {
    // Pieces matched in order (a greedy walk that looks a little ahead on either side for the piece it
    // meets): a pixel met only by matched pieces sees the same pieces in the same order, so it is as it
    // was. What is left unmatched, old or new, marks its area.
    constexpr size_t kAhead = 48;
    auto same = [](const Piece& a, const Piece& b) { return a.hash == b.hash && a.key == b.key; };
    size_t i = 0, j = 0;
    const size_t n = last_.size(), m = now_.size();
    while (i < n && j < m) {
        if (same(last_[i], now_[j])) {
            ++i, ++j;
            continue;
        }
        size_t inOld = 0, inNew = 0;
        for (size_t k = i + 1; k < n && k <= i + kAhead; ++k)
            if (same(last_[k], now_[j])) {
                inOld = k - i;
                break;
            }
        for (size_t k = j + 1; k < m && k <= j + kAhead; ++k)
            if (same(now_[k], last_[i])) {
                inNew = k - j;
                break;
            }
        if (inOld && (!inNew || inOld <= inNew)) {
            for (size_t k = 0; k < inOld; ++k)
                mark(last_[i + k].bounds);
            i += inOld;
        } else if (inNew) {
            for (size_t k = 0; k < inNew; ++k)
                mark(now_[j + k].bounds);
            j += inNew;
        } else {
            mark(last_[i++].bounds);
            mark(now_[j++].bounds);
        }
    }
    for (; i < n; ++i)
        mark(last_[i].bounds);
    for (; j < m; ++j)
        mark(now_[j].bounds);
}

void SdlDamage::settle(bool whole) {
    rects_.clear();
    whole_ = whole || !known_;
    known_ = true;
    if (!whole_) {
        std::fill(tiles_.begin(), tiles_.end(), 0);
        compare();
        // A piece that cannot be cut and meets the area is drawn whole, so all of it joins the area (and
        // may then meet others).
        for (bool grew = true; grew;) {
            grew = false;
            for (const Piece& p : now_)
                if (!p.exact && touches(p.bounds) && !allMarked(p.bounds)) {
                    mark(p.bounds);
                    grew = true;
                }
        }
        const size_t marked = size_t(std::count(tiles_.begin(), tiles_.end(), uint8_t(1)));
        share_ = tiles_.empty() ? 1 : double(marked) / double(tiles_.size());
        if (share_ > kWholeShare) whole_ = true;
    }
    if (whole_) {
        share_ = 1;
        rects_.push_back({0, 0, w_, h_});
        return;
    }
    makeRects();
}

void SdlDamage::makeRects() {
    // Runs of marked tiles row by row; a run right under one of the same columns grows it downwards.
    // `open_`: the rectangles that reach the row above's bottom, left to right.
    open_.clear();
    for (int ty = 0; ty < tilesY_; ++ty) {
        const uint8_t* row = &tiles_[size_t(ty) * size_t(tilesX_)];
        const int y = ty * kTile, h = std::min(kTile, h_ - y);
        openNext_.clear();
        size_t k = 0;
        for (int tx = 0; tx < tilesX_;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            const int from = tx;
            while (tx < tilesX_ && row[tx])
                ++tx;
            const int x = from * kTile, w = std::min(tx * kTile, w_) - x;
            while (k < open_.size() && rects_[size_t(open_[k])].x < x)
                ++k;
            if (k < open_.size() && rects_[size_t(open_[k])].x == x && rects_[size_t(open_[k])].w == w) {
                rects_[size_t(open_[k])].h += h;
                openNext_.push_back(open_[k]);
            } else {
                openNext_.push_back(int(rects_.size()));
                rects_.push_back({x, y, w, h});
            }
        }
        open_.swap(openNext_);
    }
}

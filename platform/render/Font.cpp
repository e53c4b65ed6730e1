/*
 * Loads font faces, measures their glyphs and packs glyph bitmaps into one atlas per font. A glyph
 * gets a map entry with its metrics first, and glyph() later adds the pixels, filling the atlas in
 * rows from left to right and top to bottom. Each added bitmap widens the band of changed rows and
 * raises the atlas version, which is how a renderer learns what to upload. Batches for several
 * fonts use the same two steps, spread over threads by font.
 */
#include "platform/render/Font.h"
#include "platform/core/Log.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMaxHeight = 4096;

// The outcome of the first call is kept, failure included: after a failed start no later font
// tries again, and each stays without a face.
bool ensureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::error(std::string("cannot start the font library: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

std::unordered_map<std::string, std::shared_ptr<Font>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<Font>> c;
    return c;
}
} // namespace

const std::string& Font::defaultPath() {
    static const std::string p = "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf";
    return p;
}

std::shared_ptr<Font> Font::get(const std::string& path, int pixelSize) {
    const std::string& p = path.empty() ? defaultPath() : path;
    if (pixelSize < 1) pixelSize = 1;
    // The key is made in a buffer kept for the next call: a text taking a size it had before (a pooled
    // number) finds its font without a heap block.
    static thread_local std::string key;
    // For example "a.ttf" at size 24 becomes "a.ttf#24". A font that failed to open is stored
    // under its key too, so its error is not logged again for each text that asks.
    key.assign(p).append("#").append(std::to_string(pixelSize));
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second;
    auto f = std::make_shared<Font>(p, pixelSize);
    c.emplace(key, f);
    return f;
}

// Drops only the cache's own references: a font still held elsewhere lives on, while the next
// get() for its key makes a new one.
void Font::clearCache() {
    cache().clear();
}

Font::Font(std::string path, int pixelSize) : path_(std::move(path)), size_(pixelSize) {
    if (!ensureTtf()) return;
    font_ = TTF_OpenFont(path_.c_str(), size_);
    if (!font_) {
        Log::error("cannot open the font " + path_ + ": " + TTF_GetError());
        return;
    }
    TTF_SetFontHinting(font_, TTF_HINTING_MONO);
    ascent_ = TTF_FontAscent(font_);
    descent_ = TTF_FontDescent(font_);
    lineSkip_ = TTF_FontLineSkip(font_);
}

Font::~Font() {
    if (gpu && gpuRelease) gpuRelease(gpu);
    if (atlas_) SDL_FreeSurface(atlas_);
    // Once the library has been shut down the face must not be handed back to it, hence the check.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

// Requires i < s.size(). Bad or cut-off input advances i by one byte only, so decoding resumes at
// the very next byte and a valid character after the error is not swallowed.
char32_t Font::nextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the number of bytes that follow; -1 marks a byte that cannot
    // start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    if (extra == 0) {
        ++i;
        return c;
    }
    // Keeps the lead byte's payload bits, then each following byte adds six: E3 81 82 gives 3,
    // then 0xC1, then 0x3042.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Glyphs whose metrics cannot be read are stored as well, with advance 0. Returned references stay
// valid while other glyphs are added, because unordered_map does not move its elements when it
// rehashes.
Font::GlyphInfo& Font::entry(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    GlyphInfo g;
    if (font_) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
        g.maxY = ascent_;
    }
    return glyphs_.emplace(cp, g).first->second;
}

const Font::GlyphInfo& Font::metrics(char32_t cp) {
    return entry(cp);
}

int Font::kerning(char32_t a, char32_t b) {
    return font_ ? TTF_GetFontKerningSizeGlyphs32(font_, a, b) : 0;
}

void Font::grow() {
    // The first atlas holds one row of glyphs and doubles as rows are added: most sizes show a few
    // labels, and a screen of fonts each with a megabyte to clear and upload was a noticeable part of
    // the first frame.
    int first = 32;
    // The two extra rows are the gaps above and below a glyph: a line skip of 40 needs 42 rows, so
    // the height becomes 64.
    while (first < std::min(lineSkip_ + 2, kAtlasMaxHeight))
        first *= 2;
    int h = atlas_ ? atlas_->h * 2 : first;
    SDL_Surface* bigger = SDL_CreateRGBSurfaceWithFormat(0, kAtlasWidth, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!bigger) return;
    SDL_FillRect(bigger, nullptr, 0);
    if (atlas_) {
        // Without blending, the copy carries colour and alpha over exactly as they are. The width
        // never changes and rows are added below, so glyph positions already handed out stay
        // right.
        SDL_SetSurfaceBlendMode(atlas_, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(atlas_, nullptr, bigger, nullptr);
        SDL_FreeSurface(atlas_);
    }
    atlas_ = bigger;
    // The new surface has another size, so every row counts as changed, not just the next glyph's.
    changedTop_ = 0;
    changedBottom_ = h;
}

std::pair<int, int> Font::takeChangedRows() {
    std::pair<int, int> rows{changedTop_, changedBottom_};
    changedTop_ = changedBottom_ = 0;
    return rows;
}

const Font::GlyphInfo& Font::glyph(char32_t cp) {
    GlyphInfo& g = entry(cp);
    if (g.rasterised || !font_) return g;
    // Set before any drawing, so a blank, a failed render or a glyph that found no room is not
    // tried again; its w stays 0.
    g.rasterised = true;
    if (cp == ' ' || cp == '\n' || cp == 0x3000) return g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    if (!atlas_) grow();
    // Starts a new row when the glyph and its one-pixel gap do not fit: at pen 1000 a glyph 30
    // wide would need 1031 of 1024 columns.
    if (penX_ + s->w + 1 > kAtlasWidth) {
        penX_ = 1;
        penY_ += rowH_ + 1;
        rowH_ = 0;
    }
    while (atlas_ && penY_ + s->h + 1 > atlas_->h && atlas_->h < kAtlasMaxHeight)
        grow();
    if (!atlas_ || penY_ + s->h + 1 > atlas_->h) {
        static std::atomic<bool> warned{false}; // fonts may rasterise side by side
        if (!warned.exchange(true))
            Log::warning("the glyph atlas of " + path_ + " is full; further characters are not drawn");
        SDL_FreeSurface(s);
        return g;
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_Rect dst{penX_, penY_, s->w, s->h};
    SDL_BlitSurface(s, nullptr, atlas_, &dst);
    // Equal bounds mean an empty band. Otherwise the band grows to cover both: rows 1 to 25 and 27
    // to 51 become 1 to 51.
    if (changedTop_ == changedBottom_) {
        changedTop_ = penY_;
        changedBottom_ = penY_ + s->h;
    } else {
        changedTop_ = std::min(changedTop_, penY_);
        changedBottom_ = std::max(changedBottom_, penY_ + s->h);
    }
    g.atlasX = penX_;
    g.atlasY = penY_;
    g.w = s->w;
    g.h = s->h;
    g.minX = 0;
    g.maxY = ascent_;
    penX_ += s->w + 1;
    rowH_ = std::max(rowH_, s->h);
    SDL_FreeSurface(s);
    ++atlasVersion_;
    ++rasterised_;
    return g;
}

// Each font may appear in one entry only: entries run at the same time, and a font's map and atlas
// are written without a lock.
void Font::together(const std::vector<std::pair<Font*, std::vector<char32_t>>>& work, bool pixels) {
    // Only the fonts with glyphs still to do; a handful of glyphs is not worth a thread.
    std::vector<const std::pair<Font*, std::vector<char32_t>>*> todo;
    size_t glyphs = 0;
    for (const auto& w : work) {
        if (!w.first || !w.first->font_) continue;
        size_t n = 0;
        for (char32_t cp : w.second) {
            auto it = w.first->glyphs_.find(cp);
            if (it == w.first->glyphs_.end() || (pixels && !it->second.rasterised)) ++n;
        }
        if (n == 0) continue;
        todo.push_back(&w);
        glyphs += n;
    }
    auto run = [pixels](const std::pair<Font*, std::vector<char32_t>>& w) {
        for (char32_t cp : w.second)
            if (pixels)
                w.first->glyph(cp);
            else
                w.first->entry(cp);
    };
    constexpr size_t kWorthThreads = 16;
    if (todo.size() < 2 || glyphs < kWorthThreads) {
        for (const auto* w : todo)
            run(*w);
        return;
    }
    std::vector<std::thread> workers;
    // Reserved up front, so adding a worker does not reallocate, and after a failure
    // workers.size() tells how many fonts already have a thread.
    workers.reserve(todo.size() - 1);
    try {
        for (size_t i = 1; i < todo.size(); ++i)
            workers.emplace_back([&run, w = todo[i]] { run(*w); });
    } catch (const std::system_error&) {
        // No more threads: what has none is made here, after the first font.
        for (size_t i = 1 + workers.size(); i < todo.size(); ++i)
            run(*todo[i]);
    }
    // The calling thread takes the first font itself. The joins must come before returning, since
    // the workers use the local run and the caller's work list.
    run(*todo[0]);
    for (auto& t : workers)
        t.join();
}

void Font::rasteriseTogether(const std::vector<std::pair<Font*, std::vector<char32_t>>>& work) {
    together(work, true);
}

void Font::measureTogether(const std::vector<std::pair<Font*, std::vector<char32_t>>>& work) {
    together(work, false);
}

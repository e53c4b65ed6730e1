#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

// One font file rendered at one pixel size into a glyph atlas: each glyph is rasterised once, the first
// time it is needed, into a shared surface that the renderer uploads as one texture. Layout needs only the
// metrics, so it works without a window.
class Font {
public:
    // The game's default font (DotGothic16).
    static const std::string& defaultPath();
    // Shared fonts by file and size.
    static std::shared_ptr<Font> get(const std::string& path, int pixelSize);
    static void clearCache();

    Font(std::string path, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct GlyphInfo {
        int atlasX = 0, atlasY = 0, w = 0, h = 0; // pixels in the atlas (top-left origin); w = 0: empty
        int minX = 0, maxY = 0;                   // bitmap offset from the pen (x) and the baseline (y up)
        int advance = 0;
        bool rasterised = false;
    };

    bool ok() const { return font_ != nullptr; }
    int pixelSize() const { return size_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; } // negative
    int lineHeight() const { return lineSkip_; }
    // Metrics of a glyph; no rasterising.
    const GlyphInfo& metrics(char32_t cp);
    // Metrics and pixels in the atlas (rasterised on first use).
    const GlyphInfo& glyph(char32_t cp);
    int kerning(char32_t a, char32_t b);
    // Rasterises the glyphs of several fonts, each font's in the order given, the fonts side by side on
    // worker threads: a font touches only its own face and atlas, so every atlas comes out as one font
    // after another would make it. The first screen of text is mostly this work.
    static void rasteriseTogether(const std::vector<std::pair<Font*, std::vector<char32_t>>>& work);
    // The same for the metrics alone (a hinted advance costs as much as the glyph's pixels): the first
    // screen's texts measure their characters side by side before they are laid out one by one.
    static void measureTogether(const std::vector<std::pair<Font*, std::vector<char32_t>>>& work);

    SDL_Surface* atlas() const { return atlas_; }
    // Bumped when glyphs are added to the atlas (the renderer re-uploads).
    int atlasVersion() const { return atlasVersion_; }
    int rasterisedCount() const { return rasterised_; }
    // The rows of the atlas written since the last call, [top, bottom); empty when none. A new screen
    // of text adds glyphs text by text, so the renderer sends only these rows, not the whole atlas.
    std::pair<int, int> takeChangedRows();
    // For the renderer: its GPU copy of the atlas.
    void* gpu = nullptr;
    void (*gpuRelease)(void*) = nullptr;
    int gpuVersion = -1;

    // Decodes one UTF-8 character at s[i], advancing i (invalid bytes give U+FFFD).
    static char32_t nextCodepoint(std::string_view s, size_t& i);

private:
    GlyphInfo& entry(char32_t cp);
    static void together(const std::vector<std::pair<Font*, std::vector<char32_t>>>& work, bool pixels);
    void grow();
    std::string path_;
    int size_;
    TTF_Font* font_ = nullptr;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    std::unordered_map<char32_t, GlyphInfo> glyphs_;
    SDL_Surface* atlas_ = nullptr;
    int penX_ = 1, penY_ = 1, rowH_ = 0;
    int atlasVersion_ = 0;
    int rasterised_ = 0;
    int changedTop_ = 0, changedBottom_ = 0;
};

#pragma once
#include "platform/render/Graphic.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A UTF-8 label laid out in its rectangle from cached glyphs (the Japanese pixel font by default). Under a
// canvas its size is in canvas units; on an object outside any canvas it is drawn in the world, one font
// unit per world unit times the object's scale (floating numbers set a small scale).
class Text : public Graphic {
public:
    // Laid-out glyph: its codepoint and its box in the rectangle's local space (lower-left, size).
    struct Glyph {
        char32_t codepoint;
        Rect box;
    };

    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool outline = false;
    Color outlineColor = Color::black();
    float outlineWidth = 2; // font units
    std::string fontPath;   // empty: the default font

    void setText(std::string_view s);
    const std::string& getText() const { return text_; }

    // The size the whole text needs unwrapped (width) and wrapped to the rectangle (height).
    float preferredWidth();
    float preferredHeight();
    // The laid-out glyphs (recomputed only when the text, size, rectangle or alignment change).
    const std::vector<Glyph>& glyphs();
    int lineCount();
    // The font this text draws with (shared, glyph cache included).
    Font& font();
    // Bumped whenever the layout is redone; the renderer and the tests read it.
    int layoutVersion() const { return layoutVersion_; }
    // Names the current layout: no other text's layout, nor an earlier one of this text, has the same
    // (0 before the first). What is drawn from a layout can be kept under it.
    uint64_t layoutId() const { return layoutId_; }

private:
    void layoutIfNeeded();
    std::string text_;
    std::shared_ptr<Font> font_;
    std::string fontKey_;
    std::vector<Glyph> glyphs_;
    int lines_ = 0;
    // what the layout was made for
    std::string laidText_;
    int laidSize_ = -1;
    Vector2 laidRect_{-1, -1};
    TextAnchor laidAlign_ = TextAnchor::UpperLeft;
    float laidSpacing_ = 0;
    HorizontalWrapMode laidWrap_ = HorizontalWrapMode::Wrap;
    bool laidValid_ = false;
    int layoutVersion_ = 0;
    uint64_t layoutId_ = 0;
};

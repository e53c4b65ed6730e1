/*
 * Turns a UTF-8 string into positioned glyph boxes and keeps them until a compared input changes.
 * The glyph, line count and height queries first go through layoutIfNeeded, while preferredWidth
 * measures the string directly. A layout first breaks the text into lines starting at x = 0, then
 * drops lines that do not fit, and last moves each line to its aligned place, which needs the
 * final widths and line count.
 */
#include "platform/ui/Text.h"
#include "platform/core/Transform.h"
#include "platform/render/Font.h"
#include <algorithm>
#include <atomic>

void Text::setText(std::string_view s) {
    if (s != text_) text_.assign(s.data(), s.size());
}

// Fetches the font again when the size or path differs from the one held. Use the reference only
// until then, as font_ lets go of the old font.
Font& Text::font() {
    int size = std::max(1, fontSize);
    if (!font_ || font_->pixelSize() != size || fontKey_ != fontPath) {
        font_ = Font::get(fontPath, size);
        fontKey_ = fontPath;
    }
    return *font_;
}

const std::vector<Text::Glyph>& Text::glyphs() {
    layoutIfNeeded();
    return glyphs_;
}

int Text::lineCount() {
    layoutIfNeeded();
    return lines_;
}

float Text::preferredWidth() {
    Font& f = font();
    float best = 0, line = 0;
    for (size_t i = 0; i < text_.size();) {
        char32_t cp = Font::nextCodepoint(text_, i);
        if (cp == '\n') {
            best = std::max(best, line);
            line = 0;
            continue;
        }
        line += float(f.metrics(cp).advance);
    }
    return std::max(best, line);
}

float Text::preferredHeight() {
    layoutIfNeeded();
    return float(lines_) * float(font().lineHeight()) * lineSpacing;
}

void Text::layoutIfNeeded() {
    // Without a rectangle the size counts as zero, which turns off both wrapping and truncation
    // below.
    Vector2 rs = transform().isRect() ? transform().rectSize() : Vector2{0, 0};
    if (laidValid_ && laidText_ == text_ && laidSize_ == fontSize && laidRect_ == rs &&
        laidAlign_ == alignment && laidSpacing_ == lineSpacing && laidWrap_ == horizontalOverflow)
        return;
    laidValid_ = true;
    laidText_ = text_;
    laidSize_ = fontSize;
    laidRect_ = rs;
    laidAlign_ = alignment;
    laidSpacing_ = lineSpacing;
    laidWrap_ = horizontalOverflow;
    ++layoutVersion_;
    static std::atomic<uint64_t> layouts{0};
    // Shared by all texts, so ids never repeat between them; adding 1 keeps 0 for "no layout yet".
    // Relaxed order is enough, as only uniqueness matters.
    layoutId_ = layouts.fetch_add(1, std::memory_order_relaxed) + 1;

    Font& f = font();
    Rect r = transform().isRect() ? transform().localRect() : Rect{};
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && r.width > 0;
    const float lh = float(f.lineHeight()) * lineSpacing;
    const float ascent = float(f.ascent()), descent = float(f.descent());

    // Pass 1: place glyphs on lines from x = 0; remember where each line starts in glyphs_.
    glyphs_.clear();
    struct Line {
        size_t first;
        float width;
    };
    // Static to reuse its memory between layouts, and per thread so that layouts on different
    // threads do not share it.
    static thread_local std::vector<Line> lines;
    lines.clear();
    lines.push_back({0, 0});
    float pen = 0;
    size_t lastSpace = SIZE_MAX; // glyph index of the last space on this line
    for (size_t i = 0; i < text_.size();) {
        char32_t cp = Font::nextCodepoint(text_, i);
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.back().width = pen;
            lines.push_back({glyphs_.size(), 0});
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        float adv = float(f.metrics(cp).advance);
        // The 0.01 absorbs rounding in the sums. A line must hold a glyph before it may break, so
        // a character wider than the rectangle still gets placed. A space never causes a break; it
        // hangs over the edge.
        if (wrap && pen + adv > r.width + 0.01f && glyphs_.size() > lines.back().first && cp != ' ') {
            // Break after the last space when the line has one (Latin words), else before this character.
            size_t breakAt = glyphs_.size();
            if (lastSpace != SIZE_MAX && lastSpace + 1 < glyphs_.size()) breakAt = lastSpace + 1;
            // Glyphs after the break move to the new line's start. With width 50 and advances of
            // 10, "abc defg" breaks at 'e': 'd' at x = 40 moves to 0, the pen goes from 50 to 10,
            // and the first line's width is 30.
            float shift = breakAt < glyphs_.size() ? glyphs_[breakAt].box.x : pen;
            lines.back().width = breakAt > lines.back().first
                                     ? glyphs_[breakAt - 1].box.x + glyphs_[breakAt - 1].box.width
                                     : 0;
            // The space at the break is not counted, or centred and right-aligned lines would sit
            // too far left.
            if (breakAt > lines.back().first && glyphs_[breakAt - 1].codepoint == ' ')
                lines.back().width = glyphs_[breakAt - 1].box.x;
            lines.push_back({breakAt, 0});
            for (size_t k = breakAt; k < glyphs_.size(); ++k)
                glyphs_[k].box.x -= shift;
            pen -= shift;
            // The remembered space now belongs to the line above.
            lastSpace = SIZE_MAX;
        }
        if (cp == ' ') lastSpace = glyphs_.size();
        glyphs_.push_back({cp, {pen, 0, adv, ascent - descent}});
        pen += adv;
    }
    lines.back().width = pen;
    size_t keep = lines.size();
    if (verticalOverflow == VerticalWrapMode::Truncate && r.height > 0) {
        // Half a unit of slack keeps a line that misses by rounding: height 95.5 with 32 per line
        // gives 3. The floor of 1 guards the division against a zero line height.
        size_t fit = static_cast<size_t>((r.height + 0.5f) / std::max(1.0f, lh));
        keep = std::clamp<size_t>(fit, 1, lines.size()); // a text never vanishes entirely
    }
    lines_ = static_cast<int>(keep);
    if (keep < lines.size()) glyphs_.resize(lines[keep].first);

    // Pass 2: align lines in the rectangle.
    float total = float(keep) * lh;
    // Relies on the order of TextAnchor, three columns per row: MiddleRight is 5, so column 2, row
    // 1.
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // y grows upwards, so this is the upper edge of the block: centred in a height of 100 from y =
    // 0, 64 units of text start at 82.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + r.height / 2 + total / 2 : r.y + total;
    for (size_t li = 0; li < keep; ++li) {
        size_t end = li + 1 < lines.size() ? lines[li + 1].first : glyphs_.size();
        end = std::min(end, glyphs_.size());
        float w = lines[li].width;
        float x0 = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
        float baseline = top - float(li) * lh - ascent;
        for (size_t k = lines[li].first; k < end; ++k) {
            glyphs_[k].box.x += x0;
            // Boxes are placed by their lower edge, and descent is added because it is negative
            // below the baseline.
            glyphs_[k].box.y = baseline + descent;
        }
    }
}

/*
 * Draws all pieces of a category on one labelled image, as a grid of pictures or of sound clips
 * under a title. The picture path first joins groups into single cells if asked, then places the
 * cells in a pass that also finds the sheet's size, and only then creates the image and draws into
 * it. The clip path uses a fixed grid, so its size follows from the clip count alone, and shows
 * each clip as a waveform with its length in seconds.
 */
#include "content/ContactSheet.h"

#include <algorithm>
#include <cstdio>

#include "content/PixelFont.h"

namespace content {

namespace {

constexpr Rgba kBack = hex(0x1c2238);
constexpr Rgba kCellA = hex(0x2a3150), kCellB = hex(0x323a5c);
constexpr Rgba kLabel = hex(0xe8d9a8);

std::string shortName(const std::string& n) {
    const size_t p = n.find('/');
    return p == std::string::npos ? n : n.substr(p + 1);
}

} // namespace

Image ContactSheet::ofPictures(const std::string& title, const PictureSet& source, int group) {
    PictureSet pictures;
    // Zero and negative groups also take this branch, so the loop below never steps by zero.
    if (group <= 1) {
        pictures = source;
    } else {
        for (size_t i = 0; i < source.size(); i += group) {
            const Image& lead = source[i].second;
            int w = 0, h = 0;
            for (size_t k = i + 1; k < i + group && k < source.size(); ++k) {
                w = std::max(w, source[k].second.width() * 2);
                h += source[k].second.height() * 2 + 2;
            }
            // A 96x128 lead followed by 64x32 and 32x32 pieces gives w = 128 and h = 66 + 66 =
            // 132, so the cell is 228x132.
            Image cell(lead.width() + 4 + w, std::max(lead.height(), h));
            cell.blit(lead, 0, 0);
            int y = 0;
            for (size_t k = i + 1; k < i + group && k < source.size(); ++k) {
                cell.blit(source[k].second.scaled(2), lead.width() + 4, y);
                y += source[k].second.height() * 2 + 2;
            }
            pictures.emplace_back(source[i].first, cell);
        }
    }
    // Small pieces are shown doubled so they can be judged; cells are packed in rows up to 2000 px.
    auto zoomOf = [](const Image& im) { return std::max(im.width(), im.height()) <= 100 ? 2 : 1; };
    struct Cell {
        Image shown;
        int x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<Cell> cells;
    int x = 4, y = 20, rowH = 0, sheetW = 0;
    for (const auto& [name, im] : pictures) {
        Cell c;
        const int z = zoomOf(im);
        c.shown = z > 1 ? im.scaled(z) : im;
        if (c.shown.width() > 1980) c.shown = c.shown.crop(0, 0, 1980, c.shown.height());
        c.w = std::max(c.shown.width(), 64) + 8;
        c.h = c.shown.height() + 16;
        // A 228 px picture takes 236 px here: the eighth cell of a row ends at 1892, and the ninth
        // would reach 2128, so it wraps. The x > 4 test keeps a row's first cell where it is.
        if (x + c.w > 2004 && x > 4) {
            x = 4;
            y += rowH;
            rowH = 0;
        }
        c.x = x;
        c.y = y;
        x += c.w;
        rowH = std::max(rowH, c.h);
        sheetW = std::max(sheetW, x + 4);
        cells.push_back(std::move(c));
    }
    // y advances only on a wrap, so the last row's height is still to be added.
    Image sheet(std::max(sheetW, 200), y + rowH + 4);
    sheet.fill(kBack);
    PixelFont::draw(sheet, 6, 6, title, kLabel, 2);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        for (int yy = 0; yy < c.h - 10; ++yy)
            for (int xx = 0; xx < c.w - 4; ++xx)
                sheet.set(c.x + xx, c.y + yy, ((xx / 8 + yy / 8) & 1) ? kCellA : kCellB);
        sheet.blit(c.shown, c.x + (c.w - 4 - c.shown.width()) / 2, c.y + 1);
        PixelFont::draw(sheet, c.x + 1, c.y + c.h - 8, shortName(pictures[i].first), kLabel);
    }
    return sheet;
}

Image ContactSheet::ofClips(const std::string& title, const ClipSet& clips) {
    const int cellW = 240, cellH = 56, cols = 4;
    const int rows = (static_cast<int>(clips.size()) + cols - 1) / cols;
    Image sheet(cols * cellW + 8, rows * cellH + 24);
    sheet.fill(kBack);
    PixelFont::draw(sheet, 6, 6, title, kLabel, 2);
    for (size_t i = 0; i < clips.size(); ++i) {
        const int cx = 4 + static_cast<int>(i % cols) * cellW, cy = 20 + static_cast<int>(i / cols) * cellH;
        sheet.fillRect(cx, cy, cellW - 4, cellH - 10, kCellA);
        const auto& s = clips[i].second;
        const int w = cellW - 4, mid = cy + (cellH - 10) / 2, half = (cellH - 12) / 2;
        // Peak envelope per column.
        for (int x = 0; x < w && !s.empty(); ++x) {
            // Each column covers its share of the samples: with 44100 of them, column 0 takes 0 to
            // 185 and column 1 takes 186 to 372. b is at least a + 1, so a clip with fewer samples
            // than columns still gives every column one.
            const size_t a = s.size() * x / w, b = std::max(a + 1, s.size() * (x + 1) / w);
            int lo = 0, hi = 0;
            for (size_t k = a; k < b && k < s.size(); ++k) {
                lo = std::min<int>(lo, s[k]);
                hi = std::max<int>(hi, s[k]);
            }
            for (int y = mid - hi * half / 32768; y <= mid - lo * half / 32768; ++y)
                sheet.set(cx + x, y, hex(0x7fd0ff));
        }
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s %.1fS",
                      clips[i].first.substr(clips[i].first.find('/') + 1).c_str(),
                      static_cast<double>(s.size()) / 44100.0);
        PixelFont::draw(sheet, cx + 1, cy + cellH - 8, buf, kLabel);
    }
    return sheet;
}

} // namespace content

/*
 * Draws text by looking up each character's bitmap and filling one square per set font pixel.
 * draw() and width() share a fixed advance of four font pixels, three for the glyph and one for
 * the gap, so a change to one must be made in both.
 */
#include "content/PixelFont.h"

#include <cctype>

namespace content {

namespace {

struct Glyph {
    char ch;
    const char* rows; // 5 rows of 3, '#' set
};

// Rows run top to bottom in one string, so index i is column i % 3 of row i / 3. In '7', index 10
// is column 1 of row 3.
constexpr Glyph kGlyphs[] = {
    {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"}, {'3', "###..####..####"},
    {'4', "#.##.####..#..#"}, {'5', "####..###..####"}, {'6', "####..####.####"}, {'7', "###..#..#.#..#."},
    {'8', "####.#####.####"}, {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."},
    {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"}, {'F', "####..##.#..#.."},
    {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."},
    {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"}, {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"},
    {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"},
    {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."},
    {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"}, {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"},
    {'_', "............###"}, {'-', "......###......"}, {'.', ".............#."}, {'/', "..#..#.#.#..#.."},
    {':', "....#.....#...."}, {'+', "....#.###.#...."}, {'!', ".#..#..#.....#."},
};

const char* rowsOf(char c) {
    // toupper() is undefined for negative values, which a plain char may hold, hence the unsigned
    // cast.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.ch == c) return g.rows;
    return nullptr;
}

} // namespace

int PixelFont::draw(Image& img, int x, int y, const std::string& text, Rgba colour, int scale) {
    for (char c : text) {
        if (const char* rows = rowsOf(c)) {
            for (int i = 0; i < 15 && rows[i]; ++i)
                if (rows[i] == '#')
                    img.fillRect(x + (i % 3) * scale, y + (i / 3) * scale, scale, scale, colour);
        }
        // Characters without a glyph, such as the space, still advance.
        x += 4 * scale;
    }
    return x;
}

// Leaves out the gap after the last character, which draw() includes in its result: two characters
// at scale 2 measure 14, while draw() moves x by 16.
int PixelFont::width(const std::string& text, int scale) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * 4 * scale - scale;
}

} // namespace content

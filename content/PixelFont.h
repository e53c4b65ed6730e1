#pragma once
#include <string>

#include "content/Image.h"

namespace content {

// A 3×5 bitmap font for labels on contact sheets and small badges. Lower case is shown as upper case.
class PixelFont {
public:
    // Draws text with its top-left at (x, y), each font pixel scale×scale; returns the end x.
    static int draw(Image& img, int x, int y, const std::string& text, Rgba colour, int scale = 1);
    static int width(const std::string& text, int scale = 1);
};

} // namespace content

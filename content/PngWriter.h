#pragma once
#include <string>

#include "content/Image.h"

namespace content {

// Writes pictures as PNG through SDL_image.
class PngWriter {
public:
    // Creates missing folders; false (with a log line) when the file cannot be written.
    static bool write(const Image& img, const std::string& path);
};

} // namespace content

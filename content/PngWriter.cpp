/*
 * Wraps the image's pixels in a temporary SDL surface and saves that as PNG.
 */
#include "content/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

namespace content {

bool PngWriter::write(const Image& img, const std::string& path) {
    std::error_code ec;
    // An error here is not reported; a folder that is still missing makes the save below fail.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The surface borrows the pixels without copying, so freeing it leaves the image intact.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(img.pixels().data()), img.width(), img.height(),
                                           32, img.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        SDL_Log("contentgen: cannot make a surface for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        SDL_Log("contentgen: cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace content

/*
 * Holds a picture's pixels, decoded from the path on the first call that needs them or handed over
 * as a ready surface. width() and height() go through surface(), so asking for a size can load the
 * file.
 */
#include "platform/render/Texture.h"
#include "platform/core/Log.h"
#include <SDL.h>
#include <SDL_image.h>

Texture::Texture(std::string path) : path_(std::move(path)) {}

Texture::Texture(SDL_Surface* owned, std::string name)
    : path_(std::move(name)), surface_(owned), tried_(true) {}

Texture::~Texture() {
    if (gpu && gpuRelease) gpuRelease(gpu);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* Texture::surface() {
    if (!tried_) {
        // Set before loading, so a file that fails is tried and logged once.
        tried_ = true;
        SDL_Surface* s = IMG_Load(path_.c_str());
        if (!s) {
            failed_ = true;
            Log::error("cannot read picture " + path_ + ": " + IMG_GetError());
        } else {
            surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
        }
    }
    return surface_;
}

int Texture::width() {
    SDL_Surface* s = surface();
    return s ? s->w : 0;
}

int Texture::height() {
    SDL_Surface* s = surface();
    return s ? s->h : 0;
}

void Texture::setSurface(SDL_Surface* owned) {
    // Passing the surface already held must not free it.
    if (surface_ && surface_ != owned) SDL_FreeSurface(surface_);
    surface_ = owned;
    tried_ = true;
    failed_ = owned == nullptr;
    ++version;
}

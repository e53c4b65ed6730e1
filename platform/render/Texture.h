#pragma once
#include <memory>
#include <string>

struct SDL_Surface;

// Pixels of a picture: loaded from a PNG on first use, or made from a surface (a screen capture).
// The renderer keeps its own GPU copy in the slot below.
class Texture {
public:
    explicit Texture(std::string path);
    explicit Texture(SDL_Surface* owned, std::string name = "capture");
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& path() const { return path_; }
    // Null when the file could not be read (logged once).
    SDL_Surface* surface();
    int width();
    int height();
    bool failed() const { return failed_; }
    // Replaces the pixels (a new capture into the same texture); bumps the version.
    void setSurface(SDL_Surface* owned);

    // For the renderer: an opaque GPU object and how to free it.
    void* gpu = nullptr;
    void (*gpuRelease)(void*) = nullptr;
    int gpuVersion = -1;
    // Bumped when the pixels change (a new capture into the same texture).
    int version = 0;

private:
    std::string path_;
    SDL_Surface* surface_ = nullptr;
    bool tried_ = false;
    bool failed_ = false;
};

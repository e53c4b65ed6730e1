/*
 * Turns the current frame into a texture or a PNG file. Pixels come from one shared reader
 * callback, or from a black picture when it gives none. The two CaptureScreenshot calls only queue
 * work on the running engine, which reads the pixels at the end of the frame; ReadPixels and
 * SavePNG act at once.
 */
#include "platform/render/ScreenCapture.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/loop/Engine.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <filesystem>

namespace {
ScreenCapture::Reader& reader() {
    static ScreenCapture::Reader r;
    return r;
}

SDL_Surface* readFrame() {
    // A reader that is set but returns null also falls through to the black picture.
    if (auto& r = reader())
        if (SDL_Surface* s = r()) return s;
    // No window: a black picture of the screen's size.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, Screen::width()), std::max(1, Screen::height()), 32, SDL_PIXELFORMAT_RGBA32);
    // Alpha 255 makes the black opaque.
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
    return s;
}

// "shot.png" lands in the data folder, while "/tmp/shot.png" stays as given.
std::string resolve(const std::string& path) {
    std::filesystem::path p(path);
    return p.is_absolute() ? path : Paths::join(Paths::data(), path);
}
} // namespace

void ScreenCapture::setReader(Reader r) {
    reader() = std::move(r);
}

std::shared_ptr<Texture> ScreenCapture::ReadPixels() {
    return std::make_shared<Texture>(readFrame(), "capture");
}

void ScreenCapture::ReadPixels(Texture& into) {
    into.setSurface(readFrame());
}

bool ScreenCapture::SavePNG(Texture& t, const std::string& path) {
    SDL_Surface* s = t.surface();
    if (!s) {
        Log::error("cannot save " + path + ": the picture has no pixels");
        return false;
    }
    // Written beside and renamed into place, so whoever waits for the file never reads half of it.
    std::string part = path + ".part";
    if (IMG_SavePNG(s, part.c_str()) != 0) {
        Log::error("cannot save " + path + ": " + IMG_GetError());
        std::remove(part.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    // After a failed rename only the part file is removed; SavePNG does not delete what stood at
    // the path.
    if (ec) {
        Log::error("cannot save " + path + ": " + ec.message());
        std::remove(part.c_str());
        return false;
    }
    return true;
}

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    Engine* e = Engine::current();
    if (!e) {
        Log::error("screen capture asked for with no engine running");
        return;
    }
    std::string full = resolve(path);
    // The path is resolved now and captured by value, since the caller's string may be gone when
    // this runs.
    e->atEndOfFrame([full] {
        auto t = ReadPixels();
        SavePNG(*t, full);
    });
}

void ScreenCapture::CaptureScreenshotAsTexture(std::function<void(std::shared_ptr<Texture>)> done) {
    Engine* e = Engine::current();
    if (!e) {
        Log::error("screen capture asked for with no engine running");
        return;
    }
    e->atEndOfFrame([done = std::move(done)] {
        // With an empty callback no pixels are read.
        if (done) done(ReadPixels());
    });
}

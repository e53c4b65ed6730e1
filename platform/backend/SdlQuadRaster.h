#pragma once
#include <SDL.h>

// Turned pictures drawn as SDL 2's software renderer draws a quad's two triangles (SDL_RenderGeometry),
// pixel for pixel, straight into a 32-bit surface: corners on whole pixels (cut toward zero, half-pixel
// steps), a top-left fill rule, texels found from whole-number weights, and each covered pixel blended
// with the tint as SDL's generic blitter blends it. Worked out by drawing thousands of random quads both
// ways and comparing every byte (tests/platform/backend/SdlQuadRasterTest.cpp keeps a sweep of them).
class SdlQuadRaster {
public:
    // A picture's RGBA32 pixels (red in the low byte of each word, read little-endian), or, with
    // inTargetOrder, its pixels already in an ARGB8888 or XRGB8888 target's order (alpha on top).
    struct Picture {
        const Uint32* px = nullptr;
        int w = 0, h = 0;
        int pitch = 0; // in words
        bool inTargetOrder = false;
    };
    // Where it is drawn: the pixels, their order (ARGB8888, RGB888 or RGBA32) and the rectangle drawing
    // may touch (the clip, within the surface).
    struct Target {
        Uint32* px = nullptr;
        int pitch = 0; // in words
        Uint32 format = 0;
        SDL_Rect area{};
    };
    // Whether a quad of corners v[0..3] (triangles 0-1-2 and 0-2-3, one colour on all four) is drawn
    // here the same as SDL draws it: no upright rectangle (SDL blits those), texture coordinates
    // within the picture, the plain or the additive blend, a target order we write.
    static bool handles(const SDL_Vertex v[4], int texW, int texH, SDL_BlendMode mode, Uint32 targetFormat);
    // Draws the quad (as handles() allowed).
    static void draw(const SDL_Vertex v[4], const Picture& pic, const Target& t, SDL_BlendMode mode);
    // Whether the SDL linked draws a fixed set of quads into a target of this order as draw() does (its
    // software triangles are SDL's own business: another version may draw them otherwise). Makes a small
    // software renderer for it: ask once.
    static bool agreesWithSdl(Uint32 targetFormat);
    // The rectangle the quad's pixels lie in (what draw can touch before the clip).
    static SDL_Rect reach(const SDL_Vertex v[4]);
};

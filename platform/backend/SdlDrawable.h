#pragma once
#include <SDL.h>

// The size in pixels a window really has on screen. SDL keeps its own idea of a window's size, which a
// full-screen request changes at once, whether or not the window manager ever answers; on X11 the
// server's own geometry of the window is asked instead. Elsewhere SDL's drawable size is taken.
class SdlDrawable {
public:
    struct Size {
        int w = 0, h = 0;
        bool fromServer = false; // the window system's own geometry, in the units of SDL's window size
    };
    static Size of(SDL_Window* window, SDL_Renderer* renderer);
};

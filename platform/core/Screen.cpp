#include "platform/core/Screen.h"
#include <SDL.h>

void Screen::setSleepTimeout(int v) {
    sleepTimeout_ = v;
    // Keep a desktop awake the way a phone would be kept awake.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (v == NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

#include "platform/backend/SdlDrawable.h"
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace {
#if defined(SDL_VIDEO_DRIVER_X11)
// SDL loads Xlib itself when it drives X11; its function is looked up there rather than linked, so
// the game does not depend on Xlib when it runs elsewhere.
using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
GetAttributes xGetWindowAttributes() {
    static GetAttributes f = [] {
        void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        return lib ? reinterpret_cast<GetAttributes>(dlsym(lib, "XGetWindowAttributes")) : nullptr;
    }();
    return f;
}
#endif
} // namespace

SdlDrawable::Size SdlDrawable::of(SDL_Window* window, SDL_Renderer* renderer) {
    Size s;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        if (GetAttributes get = xGetWindowAttributes()) {
            XWindowAttributes a{};
            if (get(info.info.x11.display, info.info.x11.window, &a) && a.width > 0 && a.height > 0)
                return {a.width, a.height, true};
        }
#endif
    if (renderer) SDL_GetRendererOutputSize(renderer, &s.w, &s.h);
    return s;
}

// Tells whether a screenshot shows a picture: exit 0 when the PNG has many colours and no single colour
// covers nearly all of it, 1 when it looks blank, 2 when it cannot be read. Options after the file:
// --size WxH (the capture must have that size) and --max-share P (the commonest colour must cover less
// than P per cent; 90 by default).
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvane_pngcheck FILE.png [--size WxH] [--max-share P]\n");
        return 2;
    }
    int wantW = 0, wantH = 0;
    double maxShare = 0.9;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &wantW, &wantH) == 2)
            continue;
        if (std::strcmp(argv[i], "--max-share") == 0) {
            maxShare = std::atof(argv[i + 1]) / 100;
            continue;
        }
        std::fprintf(stderr, "pngcheck: bad option %s\n", argv[i]);
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "pngcheck: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 2;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return 2;
    std::unordered_map<Uint32, long> counts;
    const long total = long(s->w) * s->h;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            ++counts[row[x]];
    }
    long most = 0;
    for (auto& [c, n] : counts)
        most = n > most ? n : most;
    const double share = total > 0 ? double(most) / double(total) : 1;
    std::printf("pngcheck: %dx%d, %zu colours, the commonest covers %.1f%%\n", s->w, s->h, counts.size(),
                share * 100);
    const bool sizeOk = wantW == 0 || (s->w == wantW && s->h == wantH);
    if (!sizeOk) std::printf("pngcheck: expected %dx%d\n", wantW, wantH);
    SDL_FreeSurface(s);
    return sizeOk && counts.size() >= 16 && share < maxShare ? 0 : 1;
}

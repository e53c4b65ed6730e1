#include "app/AppOptions.h"
#include <cstdio>

// Replaced by the SDL window run.
int runWindowed(const AppOptions&) {
    std::fprintf(stderr, "orvane: the window is not built yet; run headless: orvane --headless --seconds 60 --report -\n");
    return 2;
}

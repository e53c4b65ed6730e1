#include "app/AppOptions.h"
#include "platform/backend/SdlMemory.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/storage/DataFolderLock.h"
#include <cstdio>

int main(int argc, char** argv) {
    const bool sdlHeap = SdlMemory::install(); // before anything asks SDL for memory
    auto options = parseAppOptions(argc, argv);
    if (!options) return 2;
    if (options->dataDir) Paths::setData(*options->dataDir);
    if (options->assetsDir) Paths::setAssets(*options->assetsDir);
    // Two games writing one folder would destroy each other's saves: the second one leaves before it
    // touches anything there, the log included.
    DataFolderLock lock(Paths::data());
    if (!lock.held()) {
        const std::string line =
            lock.takenByAnother()
                ? "orvane: the game is already running with this data folder: " + lock.why() +
                      "; this one closes and changes nothing"
                : "orvane: the data folder cannot be locked (" + lock.why() + ")";
        std::fprintf(stderr, "%s\n", line.c_str()); // always said, quiet or not: nothing else will be
        // SDL's message box draws with the system's plain X fonts, which often lack Japanese: the box says
        // it in English so it is always readable.
        if (!options->headless)
            showStartRefusal(lock.takenByAnother()
                                 ? "The game is already running with this data folder.\nThis one closes and "
                                   "changes nothing.\n\n" +
                                       lock.why()
                                 : line);
        return 4;
    }
    Log::openFile(Paths::join(Paths::data(), "orvane.log"));
    if (!sdlHeap) Log::info("SDL's small blocks are not recycled: SDL had handed out memory before start");
    int rc = options->screensDir ? runScreens(*options)
             : options->headless ? runHeadless(*options)
                                 : runWindowed(*options);
    Log::closeFile();
    return rc;
}

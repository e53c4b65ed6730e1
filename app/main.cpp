#include "app/AppOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

int main(int argc, char** argv) {
    auto options = parseAppOptions(argc, argv);
    if (!options) return 2;
    if (options->dataDir) Paths::setData(*options->dataDir);
    if (options->assetsDir) Paths::setAssets(*options->assetsDir);
    Log::openFile(Paths::join(Paths::data(), "orvane.log"));
    int rc = options->screensDir ? runScreens(*options)
             : options->headless ? runHeadless(*options)
                                 : runWindowed(*options);
    Log::closeFile();
    return rc;
}

/*
 * Records each share and each accepted address in memory; an address that fails isWebAddress()
 * leaves last_url as it was.
 */
#include "platform/share/HeadlessShare.h"
#include "platform/core/Log.h"

void HeadlessShare::share(const std::string& text, const std::string& link, const std::string& imagePath) {
    shared({text, link, imagePath, {}, {}});
}

void HeadlessShare::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        Log::error("links: an address that is not an http or https web address was refused");
        return;
    }
    last_url = url;
}

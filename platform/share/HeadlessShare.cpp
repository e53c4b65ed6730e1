#include "platform/share/HeadlessShare.h"
#include "platform/core/Log.h"

void HeadlessShare::share(const std::string& text, const std::string& link, const std::string& imagePath) {
    shared({text, link, imagePath, {}, {}});
}

void HeadlessShare::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        Log::error("share: \"" + url + "\" is not a web address; nothing is opened");
        return;
    }
    last_url = url;
}

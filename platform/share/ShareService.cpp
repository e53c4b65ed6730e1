/*
 * Holds the installed share target and the bookkeeping targets have in common: a target does its
 * part, then calls shared(), which stores the record before telling the listener.
 */
#include "platform/share/ShareService.h"
#include "platform/share/HeadlessShare.h"

namespace {
std::unique_ptr<ShareService>& slot() {
    static std::unique_ptr<ShareService> s;
    return s;
}
} // namespace

ShareService& ShareService::current() {
    auto& s = slot();
    if (!s) s = std::make_unique<HeadlessShare>();
    return *s;
}

void ShareService::install(std::unique_ptr<ShareService> target) {
    // Destroys the previous target, so a reference from current() must not be kept across this
    // call.
    slot() = std::move(target);
}

bool ShareService::isWebAddress(const std::string& url) {
    std::string rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/' || rest[0] == '-') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void ShareService::shared(ShareRecord r) {
    last_ = std::move(r);
    has_last_ = true;
    ++shares_;
    if (listener_) listener_(last_);
}

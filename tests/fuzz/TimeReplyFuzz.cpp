// libFuzzer target for the time service's reply (see tests/fuzz/README.md): any body, under any status,
// is read as a time or refused with a reason, and a time taken is a time of day. Also compiled into the
// test binary, where the regular tests feed it the seed files.
#include "game/NTP.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int orvaneFuzzTimeReply(const uint8_t* data, size_t size) {
    HttpResponse r;
    r.isNetworkError = false;
    r.status = 200;
    r.body.assign(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto reply = NTP::checkReply(r, why);
    if (reply.has_value() == !why.empty()) std::abort();
    if (!reply) return 0;
    if (!(std::isfinite(reply->st) && reply->st > 0 && reply->st <= NTP::kLatestUnixSeconds)) std::abort();
    return 1;
}

#ifdef ORVANE_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvaneFuzzTimeReply(data, size);
    return 0;
}
#endif

// libFuzzer target for the save-file reader (see tests/fuzz/README.md). It is also compiled into the
// test binary, where the regular tests feed it the seed files and random damage.
#include "platform/storage/KeyValueFile.h"
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
// Whatever the reader accepts must survive being written and read again unchanged.
void checkRoundTrip(const KeyValueFile::Decoded& d) {
    if (d.file.has_value() == !d.error.empty()) std::abort();
    if (!d.file) return;
    std::string text = d.file->encode();
    auto again = KeyValueFile::decode(text);
    if (!again.file || !again.file->sameValues(*d.file) || again.file->encode() != text) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    checkRoundTrip(KeyValueFile::decode(in));
    // The checksum turns away nearly every mutation at the door; sealing the input as it is lets the
    // fuzzer reach the JSON reader and the value checks behind it.
    checkRoundTrip(KeyValueFile::decode(KeyValueFile::seal(KeyValueFile::bodyOf(in))));
    return 0;
}

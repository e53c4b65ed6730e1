// libFuzzer target for the status records inside the save files (see tests/fuzz/README.md): the JSON
// reader (Chara_Status::FromJson) and the save store's check on top of it (SaveManager::readStatus).
// Also compiled into the test binary, where the regular tests feed it the seed files.
#include "data/Chara_Status.h"
#include "save/SaveManager.h"
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int orvaneFuzzCharaStatus(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The reader may refuse by throwing (the save store catches std::exception), never crash.
    try {
        (void)Chara_Status::FromJson(text);
    } catch (const std::exception&) {
    } catch (...) {
        std::abort();
    }
    // Whatever the save store takes must be written and taken again unchanged.
    std::string why;
    auto cs = SaveManager::readStatus(text, why);
    if (cs.has_value() == !why.empty()) std::abort();
    if (!cs) return 0;
    const std::string again = cs->ToJson();
    auto back = SaveManager::readStatus(again, why);
    if (!back || !(*back == *cs) || back->ToJson() != again) std::abort();
    return 0;
}

#ifdef ORVANE_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return orvaneFuzzCharaStatus(data, size);
}
#endif

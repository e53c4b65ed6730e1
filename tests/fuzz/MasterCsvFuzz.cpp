// libFuzzer target for the master CSV reader (see tests/fuzz/README.md): a table's text is cut into lines
// and fields as the loader cuts it, and every line is read both as a character and as a stage. A line is
// taken or refused with MasterDataError, never anything else, and what is taken holds only values the
// database could hold too. Also compiled into the test binary, where the regular tests feed it the seeds.
#include "data/CSVReader.h"
#include "data/CsvTable.h"
#include "data/MasterText.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
bool in32(double v) {
    return v >= -2147483648.0 && v <= 2147483647.0;
}
} // namespace

extern "C" int orvaneFuzzMasterCsv(const uint8_t* data, size_t size) {
    if (size > CSVReader::kMaxResourceBytes) return 0; // refused unread by the loader
    const std::string text(reinterpret_cast<const char*>(data), size);
    int taken = 0;
    CsvTable charas, stages;
    charas.read(text, ',');
    stages.read(text, ';');
    // The same lines whatever the separator, cut as the master data tool cuts them.
    const auto lines = MasterText::lineViews(text);
    if (charas.size() != lines.size() || stages.size() != lines.size()) std::abort();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> want = MasterText::split(lines[i], ',');
        if (!std::equal(want.begin(), want.end(), charas[i].begin(), charas[i].end())) std::abort();
    }
    for (size_t line = 0; line < charas.size(); ++line) {
        try {
            const Chara_Status cs = CSVReader::charaFromFields(charas[line]);
            for (double v : {cs.hp, cs.max_hp, cs.atk, cs.def, cs.next_hp, cs.next_atk, cs.next_def})
                if (!in32(v)) std::abort();
            if (!std::isfinite(cs.spd) || cs.hp != cs.max_hp) std::abort();
            ++taken;
        } catch (const MasterDataError&) {
        }
        try {
            (void)CSVReader::stageFromFields(stages[line]);
            ++taken;
        } catch (const MasterDataError&) {
        }
    }
    return taken;
}

#ifdef ORVANE_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvaneFuzzMasterCsv(data, size);
    return 0;
}
#endif

#include "data/CsvTable.h"

void CsvTable::clear() {
    fields_.clear();
    rowEnds_.clear();
}

void CsvTable::read(std::string_view text, char separator) {
    clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // A guess from the size, so a usual table grows its lists once or not at all.
    fields_.reserve(text.size() / 4 + 1);
    rowEnds_.reserve(text.size() / 24 + 1);
    // What each byte is, looked up rather than compared three times: most bytes are none of these.
    enum : unsigned char { kText, kSeparator, kLineFeed, kReturn };
    unsigned char kind[256] = {};
    kind[static_cast<unsigned char>('\n')] = kLineFeed;
    kind[static_cast<unsigned char>('\r')] = kReturn;
    if (kind[static_cast<unsigned char>(separator)] == kText)
        kind[static_cast<unsigned char>(separator)] = kSeparator;
    const char* const s = text.data();
    const size_t n = text.size();
    size_t field = 0; // where the current field starts
    size_t line = 0;  // where the current line starts
    for (size_t i = 0; i < n; ++i) {
        const unsigned char k = kind[static_cast<unsigned char>(s[i])];
        if (k == kText) continue;
        fields_.emplace_back(s + field, i - field);
        if (k != kSeparator) {
            rowEnds_.push_back(static_cast<uint32_t>(fields_.size()));
            if (k == kReturn && i + 1 < n && s[i + 1] == '\n') ++i;
            line = i + 1;
        }
        field = i + 1;
    }
    if (line < n) {
        fields_.emplace_back(s + field, n - field);
        rowEnds_.push_back(static_cast<uint32_t>(fields_.size()));
    }
}

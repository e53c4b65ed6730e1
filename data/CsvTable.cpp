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
    const char* const s = text.data();
    const size_t n = text.size();
    size_t field = 0; // where the current field starts
    size_t line = 0;  // where the current line starts
    for (size_t i = 0; i < n; ++i) {
        const char c = s[i];
        if (c == separator) {
            fields_.emplace_back(s + field, i - field);
            field = i + 1;
        } else if (c == '\n' || c == '\r') {
            fields_.emplace_back(s + field, i - field);
            rowEnds_.push_back(static_cast<uint32_t>(fields_.size()));
            if (c == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
            field = line = i + 1;
        }
    }
    if (line < n) {
        fields_.emplace_back(s + field, n - field);
        rowEnds_.push_back(static_cast<uint32_t>(fields_.size()));
    }
}

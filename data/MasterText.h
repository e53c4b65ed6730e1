#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text rules shared by both master loaders. Number parsing is locale-free: a decimal point is always ".".
class MasterText {
public:
    // Lines end at LF, CR or CR LF; a final line break does not make an empty last line. A UTF-8 byte
    // order mark at the start is dropped.
    static std::vector<std::string> lines(std::string_view text);
    // The same lines as views into `text` (which must outlive them).
    static std::vector<std::string_view> lineViews(std::string_view text);
    // Every separator splits, so "5;3;0;0;" gives five fields, the last one empty.
    static std::vector<std::string> split(std::string_view line, char separator);
    // A decimal 32-bit integer with an optional sign and surrounding white space. Throws
    // std::invalid_argument saying what is wrong.
    static int32_t parseInt(std::string_view text);
    // A finite decimal number (sign, fraction, exponent) with surrounding white space.
    static double parseNumber(std::string_view text);
    // "3,7,12" → {3, 7, 12}; each piece must be an integer, so "1,2," fails on its empty last piece.
    static std::vector<int32_t> getStringToInt(std::string_view text);
};

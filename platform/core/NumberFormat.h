#pragma once
#include <cstdint>
#include <string>

// Number-to-text forms the UI shows. Decimal rounding works on the value first cut to 15 significant
// digits, then takes halves away from zero, so what is shown matches what the value looks like.
class NumberFormat {
public:
    // The general form: up to 15 significant digits (7 for a float), trailing zeros dropped, exponent
    // form when the exponent is at least the digit count or below -5 (1E+15, 1.23456789012346E+17, 1E-05).
    static std::string general(double v, int significantDigits = 15);
    static std::string general(float v) { return general(static_cast<double>(v), 7); }
    // Fixed decimals ("F2", "f1").
    static std::string fixed(double v, int decimals);
    // Whole number padded with zeros to a width ("00").
    static std::string zeroPadded(double v, int width);
    static std::string integer(int64_t v) { return std::to_string(v); }
};

#pragma once
#include <cstdint>
#include <string>

// Number-to-text forms the UI shows. Decimal rounding works on the value first cut to 15 significant
// digits (7 for a float: the digits the float itself shows), then takes halves away from zero, so what is
// shown matches what the value looks like. The append forms write into a caller's text without making
// any of their own, so a list that refills its rows as it scrolls costs no heap once its texts have grown.
class NumberFormat {
public:
    // The general form: up to 15 significant digits (7 for a float), trailing zeros dropped, exponent
    // form when the exponent is at least the digit count or below -5 (1E+15, 1.23456789012346E+17, 1E-05).
    static std::string general(double v, int significantDigits = 15);
    static std::string general(float v) { return general(static_cast<double>(v), 7); }
    // Fixed decimals ("F2", "f1"). A float is rounded from its own 7 digits: 0.45f shows as 0.5 with one
    // decimal, although the nearest float lies just below 0.45.
    static std::string fixed(double v, int decimals);
    static std::string fixed(float v, int decimals);
    // Whole number padded with zeros to a width ("00").
    static std::string zeroPadded(double v, int width);
    static std::string integer(int64_t v) { return std::to_string(v); }

    static void appendGeneral(std::string& out, double v, int significantDigits = 15);
    static void appendGeneral(std::string& out, float v) { appendGeneral(out, static_cast<double>(v), 7); }
    static void appendFixed(std::string& out, double v, int decimals);
    static void appendFixed(std::string& out, float v, int decimals);
    static void appendZeroPadded(std::string& out, double v, int width);
    static void appendInteger(std::string& out, int64_t v);
};

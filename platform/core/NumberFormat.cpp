#include "platform/core/NumberFormat.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// The value as `digits` significant decimal digits and the decimal exponent of the first digit.
struct Decimal {
    bool negative = false;
    std::string digits; // no leading zeros unless the value is zero
    int exponent = 0;   // value = 0.d1d2d3... * 10^(exponent + 1)
};

Decimal toDecimal(double v, int significant) {
    Decimal d;
    d.negative = std::signbit(v);
    v = std::fabs(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, v);
    // buf: d.dddde[+-]XX, read in place (numbers are formatted every hit: no heap)
    const char* c = buf;
    for (; *c && *c != 'e'; ++c)
        if (*c != '.') d.digits.push_back(*c);
    d.exponent = *c ? std::atoi(c + 1) : 0;
    if (v == 0) {
        d.exponent = 0;
        d.negative = false;
    }
    return d;
}

std::string specialValue(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// Rounds half away from zero to `decimals` digits after the point.
std::string roundedFixed(const Decimal& d, int decimals, bool& negative) {
    std::string digs;
    int point; // count of integer digits in `digs`
    if (d.exponent >= 0) {
        digs = d.digits;
        point = d.exponent + 1;
        while (static_cast<int>(digs.size()) < point)
            digs.push_back('0');
    } else {
        digs = std::string(-d.exponent, '0') + d.digits;
        point = 1;
    }
    const int keep = point + decimals;
    while (static_cast<int>(digs.size()) <= keep)
        digs.push_back('0');
    bool roundUp = digs[keep] >= '5';
    std::string kept = digs.substr(0, keep);
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            ++point;
        }
    }
    std::string intPart = kept.substr(0, point);
    std::string fracPart = kept.substr(point);
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    if (intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos) negative = false;
    return decimals > 0 ? intPart + "." + fracPart : intPart;
}
} // namespace

std::string NumberFormat::general(double v, int significant) {
    if (!std::isfinite(v)) return specialValue(v);
    Decimal d = toDecimal(v, significant);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    std::string sign = d.negative ? "-" : "";
    if (d.exponent >= significant || d.exponent < -4) {
        std::string m = d.digits.substr(0, 1);
        if (d.digits.size() > 1) m += "." + d.digits.substr(1);
        char ebuf[16];
        std::snprintf(ebuf, sizeof ebuf, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        return sign + m + ebuf;
    }
    std::string out;
    if (d.exponent < 0) {
        out = "0." + std::string(-d.exponent - 1, '0') + d.digits;
    } else {
        int intDigits = d.exponent + 1;
        std::string digs = d.digits;
        while (static_cast<int>(digs.size()) < intDigits)
            digs.push_back('0');
        out = digs.substr(0, intDigits);
        if (static_cast<int>(digs.size()) > intDigits) out += "." + digs.substr(intDigits);
    }
    return sign + out;
}

std::string NumberFormat::fixed(double v, int decimals) {
    if (!std::isfinite(v)) return specialValue(v);
    Decimal d = toDecimal(v, 15);
    bool negative = d.negative;
    std::string body = roundedFixed(d, decimals, negative);
    return (negative ? "-" : "") + body;
}

std::string NumberFormat::zeroPadded(double v, int width) {
    if (!std::isfinite(v)) return specialValue(v);
    Decimal d = toDecimal(v, 15);
    bool negative = d.negative;
    std::string body = roundedFixed(d, 0, negative);
    while (static_cast<int>(body.size()) < width)
        body.insert(body.begin(), '0');
    return (negative ? "-" : "") + body;
}

#include "platform/core/NumberFormat.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {
// The value as `digits` significant decimal digits and the decimal exponent of the first digit, held in
// place (numbers are formatted for every hit and every row: no heap).
struct Decimal {
    bool negative = false;
    char digits[24]{}; // no leading zeros unless the value is zero
    int count = 0;
    int exponent = 0; // value = d1.d2d3... * 10^exponent
};

Decimal toDecimal(double v, int significant) {
    Decimal d;
    d.negative = std::signbit(v);
    v = std::fabs(v);
    // printf's "%.*e" digits, without its locale and stream machinery: a late battle formats a number a
    // hit.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific,
                                 std::max(significant - 1, 0));
    *(r.ec == std::errc() ? r.ptr : buf) = '\0';
    const char* c = buf;
    for (; *c && *c != 'e'; ++c)
        if (*c != '.' && d.count < static_cast<int>(sizeof d.digits)) d.digits[d.count++] = *c;
    d.exponent = *c ? std::atoi(c + 1) : 0;
    if (v == 0) {
        d.exponent = 0;
        d.negative = false;
    }
    return d;
}

void appendSpecial(std::string& out, double v) {
    if (std::isnan(v))
        out += "NaN";
    else
        out += v < 0 ? "-Infinity" : "Infinity";
}

// Rounds half away from zero to `decimals` digits after the point. The digits are read as one string of
// leading zeros, the significant digits and trailing zeros, so any size of number needs no buffer.
void appendRounded(std::string& out, const Decimal& d, int decimals) {
    const int lead = d.exponent >= 0 ? 0 : -d.exponent; // zeros before the first digit ("0.0" of 0.05)
    const int point = d.exponent >= 0 ? d.exponent + 1 : 1;
    auto digitAt = [&](int i) -> char {
        i -= lead;
        return i >= 0 && i < d.count ? d.digits[i] : '0';
    };
    const int keep = point + decimals;
    const bool up = digitAt(keep) >= '5';
    int stop = keep - 1; // the kept digit the carry stops at; the ones after it become 0
    if (up)
        while (stop >= 0 && digitAt(stop) == '9')
            --stop;
    const bool overflow = up && stop < 0; // 99.995 → 100.00
    auto keptAt = [&](int i) -> char {
        if (!up || i < stop) return digitAt(i);
        if (i == stop) return static_cast<char>(digitAt(i) + 1);
        return '0';
    };
    bool zero = !overflow;
    for (int i = 0; i < keep && zero; ++i)
        zero = keptAt(i) == '0';
    if (d.negative && !zero) out.push_back('-');
    bool started = overflow;
    if (overflow) out.push_back('1');
    for (int i = 0; i < point; ++i) {
        const char ch = keptAt(i);
        if (!started && ch == '0' && i < point - 1) continue;
        started = true;
        out.push_back(ch);
    }
    if (decimals <= 0) return;
    out.push_back('.');
    for (int i = point; i < keep; ++i)
        out.push_back(keptAt(i));
}

void appendFixedFrom(std::string& out, double v, int decimals, int significant) {
    if (!std::isfinite(v)) return appendSpecial(out, v);
    appendRounded(out, toDecimal(v, significant), decimals);
}
} // namespace

void NumberFormat::appendGeneral(std::string& out, double v, int significant) {
    if (!std::isfinite(v)) return appendSpecial(out, v);
    Decimal d = toDecimal(v, significant);
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    if (d.negative) out.push_back('-');
    if (d.exponent >= significant || d.exponent < -4) {
        out.push_back(d.digits[0]);
        if (d.count > 1) {
            out.push_back('.');
            out.append(d.digits + 1, d.count - 1);
        }
        // "E+15", "E-05", "E+308": a sign and at least two digits.
        out.push_back('E');
        out.push_back(d.exponent < 0 ? '-' : '+');
        const int e = std::abs(d.exponent);
        if (e < 10) out.push_back('0');
        appendInteger(out, e);
        return;
    }
    if (d.exponent < 0) {
        out += "0.";
        out.append(-d.exponent - 1, '0');
        out.append(d.digits, d.count);
        return;
    }
    const int intDigits = d.exponent + 1;
    for (int i = 0; i < intDigits; ++i)
        out.push_back(i < d.count ? d.digits[i] : '0');
    if (d.count > intDigits) {
        out.push_back('.');
        out.append(d.digits + intDigits, d.count - intDigits);
    }
}

void NumberFormat::appendFixed(std::string& out, double v, int decimals) {
    appendFixedFrom(out, v, decimals, 15);
}

void NumberFormat::appendFixed(std::string& out, float v, int decimals) {
    appendFixedFrom(out, static_cast<double>(v), decimals, 7);
}

void NumberFormat::appendZeroPadded(std::string& out, double v, int width) {
    const size_t start = out.size();
    appendFixedFrom(out, v, 0, 15);
    const size_t digitsAt = start + (out.size() > start && out[start] == '-' ? 1 : 0);
    const int length = static_cast<int>(out.size() - digitsAt);
    if (std::isfinite(v) && length < width) out.insert(digitsAt, static_cast<size_t>(width - length), '0');
}

void NumberFormat::appendInteger(std::string& out, int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

std::string NumberFormat::general(double v, int significant) {
    std::string s;
    appendGeneral(s, v, significant);
    return s;
}

std::string NumberFormat::fixed(double v, int decimals) {
    std::string s;
    appendFixed(s, v, decimals);
    return s;
}

std::string NumberFormat::fixed(float v, int decimals) {
    std::string s;
    appendFixed(s, v, decimals);
    return s;
}

std::string NumberFormat::zeroPadded(double v, int width) {
    std::string s;
    appendZeroPadded(s, v, width);
    return s;
}

#include "data/MasterText.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trim(std::string_view s) {
    if (!s.empty() && !isSpace(s.front()) && !isSpace(s.back())) return s; // the usual field: nothing to cut
    constexpr std::string_view ws = " \t\n\v\f\r";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// from_chars takes a leading "-" only; a "+" is allowed too when a digit or point follows.
std::string_view dropPlus(std::string_view t) {
    if (t.size() > 1 && t[0] == '+' && t[1] != '-' && t[1] != '+') return t.substr(1);
    return t;
}

// The usual field: an optional "-" and up to nine digits, nothing else. Such text always fits 32 bits, and
// reading it here gives what from_chars gives; anything else takes the full path.
bool plainDigits(std::string_view t, bool& negative, uint64_t& value, size_t maxDigits) {
    negative = !t.empty() && t[0] == '-';
    if (negative) t.remove_prefix(1);
    if (t.empty() || t.size() > maxDigits) return false;
    uint64_t v = 0;
    for (char c : t) {
        const unsigned d = static_cast<unsigned char>(c) - '0';
        if (d > 9) return false;
        v = v * 10 + d;
    }
    value = v;
    return true;
}

// A decimal with at most 15 significant digits and a short fraction, as the tables write them ("4.4").
// Both the digits and the power of ten are exact doubles, so their one quotient is the correctly rounded
// value, bit for bit what from_chars reads.
bool plainDecimal(std::string_view t, double& out) {
    const bool negative = !t.empty() && t[0] == '-';
    if (negative) t.remove_prefix(1);
    const size_t point = t.find('.');
    const std::string_view whole = t.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : t.substr(point + 1);
    if (whole.empty() || (point != std::string_view::npos && fraction.empty())) return false;
    if (whole.size() + fraction.size() > 15) return false;
    uint64_t m = 0;
    for (std::string_view part : {whole, fraction})
        for (char c : part) {
            const unsigned d = static_cast<unsigned char>(c) - '0';
            if (d > 9) return false;
            m = m * 10 + d;
        }
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double v = static_cast<double>(m) / kTens[fraction.size()];
    out = negative ? -v : v;
    return true;
}

} // namespace

std::vector<std::string_view> MasterText::lineViews(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> out;
    out.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    if (text.find('\r') == std::string_view::npos) { // LF only, the usual file: memchr finds the breaks
        size_t start = 0;
        for (size_t at; (at = text.find('\n', start)) != std::string_view::npos; start = at + 1)
            out.push_back(text.substr(start, at - start));
        if (start < text.size()) out.push_back(text.substr(start));
        return out;
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        out.push_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

std::vector<std::string> MasterText::lines(std::string_view text) {
    const auto views = lineViews(text);
    return {views.begin(), views.end()};
}

std::vector<std::string> MasterText::split(std::string_view line, char separator) {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(std::count(line.begin(), line.end(), separator)) + 1);
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(line.substr(start));
            return out;
        }
        out.emplace_back(line.substr(start, at - start));
        start = at + 1;
    }
}

int32_t MasterText::parseInt(std::string_view text) {
    bool negative = false;
    uint64_t plain = 0;
    if (plainDigits(text, negative, plain, 9))
        return negative ? -static_cast<int32_t>(plain) : static_cast<int32_t>(plain);
    const std::string_view t = dropPlus(trim(text));
    int32_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec == std::errc::invalid_argument || p != t.data() + t.size())
        throw std::invalid_argument(quoted(text) + " is not a whole number");
    if (ec == std::errc::result_out_of_range)
        throw std::invalid_argument(quoted(text) + " does not fit a 32-bit integer");
    return v;
}

double MasterText::parseNumber(std::string_view text) {
    if (double plain = 0; plainDecimal(text, plain)) return plain;
    const std::string_view t = dropPlus(trim(text));
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v))
        throw std::invalid_argument(quoted(text) + " is not a number");
    return v;
}

std::vector<int32_t> MasterText::getStringToInt(std::string_view text) {
    // The pieces are read in place: the stage table has hundreds of these lists.
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(',', start);
        out.push_back(parseInt(text.substr(start, at == std::string_view::npos ? at : at - start)));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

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

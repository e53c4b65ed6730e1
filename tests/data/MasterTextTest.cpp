#include "data/MasterText.h"
#include <charconv>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {
double fromChars(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
uint64_t bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
} // namespace

// The tables' numbers are read in place; every decimal must come out bit for bit as the standard parser
// reads it (the hp, atk and spd of a character are compared and saved exactly).
TEST(MasterText, NumbersReadBitForBitAsTheStandardParser) {
    for (const char* s :
         {"0", "-0", "4.4", "-4.4", "0.1", "4.0", "007", "123456789012345", "0.000000000000001",
          "99999.9999999999", "1e3", "5.", ".5", "+2.5", "3.25", "2147483647"}) {
        EXPECT_EQ(bits(MasterText::parseNumber(s)), bits(fromChars(s[0] == '+' ? s + 1 : s))) << s;
    }
    // Many digits and fraction lengths, from a fixed sequence.
    uint64_t x = 88172645463325252u;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        std::string s = std::to_string(x % 1000000000000000u);
        const size_t point = x % (s.size() + 1);
        if (point < s.size()) s.insert(s.size() - point, ".");
        if (s.front() == '.') s.insert(0, "0");
        if (x & 1) s.insert(0, "-");
        ASSERT_EQ(bits(MasterText::parseNumber(s)), bits(fromChars(s))) << s;
    }
}

TEST(MasterText, WholeNumbersReadAsTheStandardParserAndRefuseWhatItRefuses) {
    for (const char* s : {"0", "-0", "7", "-1", "000000012", "123456789", "-123456789", "2147483647",
                          "-2147483648", " 5", "+5"})
        EXPECT_EQ(MasterText::parseInt(s), std::stoi(s)) << s;
    for (const char* s : {"", "-", "1.5", "2147483648", "-2147483649", "12a", "1 2", "９"})
        EXPECT_THROW(MasterText::parseInt(s), std::invalid_argument) << s;
}

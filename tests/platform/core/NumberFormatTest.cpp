#include "platform/core/NumberFormat.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

TEST(NumberFormat, AwkwardValuesInEveryForm) {
    struct Case {
        double v;
        const char* general;
        const char* f2;
        const char* f1;
        const char* zero2;
    };
    const Case cases[] = {
        {0, "0", "0.00", "0.0", "00"},
        {0.5, "0.5", "0.50", "0.5", "01"}, // halves go away from zero in fixed forms
        {1.5, "1.5", "1.50", "1.5", "02"},
        {2.5, "2.5", "2.50", "2.5", "03"},
        {0.005, "0.005", "0.01", "0.0", "00"},
        {0.045, "0.045", "0.05", "0.0", "00"},
        {2.675, "2.675", "2.68", "2.7", "03"}, // cut to 15 digits before rounding
        {1.05, "1.05", "1.05", "1.1", "01"},
        {-1.5, "-1.5", "-1.50", "-1.5", "-02"},
        {-0.001, "-0.001", "0.00", "0.0", "00"},
        {7, "7", "7.00", "7.0", "07"},
        {123.456, "123.456", "123.46", "123.5", "123"},
        {1e15, "1E+15", "1000000000000000.00", "1000000000000000.0", "1000000000000000"},
        {999999999999999.0, "999999999999999", "999999999999999.00", "999999999999999.0", "999999999999999"},
        {1.23456789012345678e17, "1.23456789012346E+17", "123456789012346000.00", "123456789012346000.0",
         "123456789012346000"},
        {1e-5, "1E-05", "0.00", "0.0", "00"},
        {0.0001, "0.0001", "0.00", "0.0", "00"},
        {-2.5e-7, "-2.5E-07", "0.00", "0.0", "00"},
        {0.1 + 0.2, "0.3", "0.30", "0.3", "00"},
        {99.995, "99.995", "100.00", "100.0", "100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormat::general(c.v), c.general) << c.v;
        EXPECT_EQ(NumberFormat::fixed(c.v, 2), c.f2) << c.v;
        EXPECT_EQ(NumberFormat::fixed(c.v, 1), c.f1) << c.v;
        EXPECT_EQ(NumberFormat::zeroPadded(c.v, 2), c.zero2) << c.v;
    }
    EXPECT_EQ(NumberFormat::general(1.1f), "1.1"); // a float shows its own digits, not the double's
    EXPECT_EQ(NumberFormat::integer(-42), "-42");
}

TEST(NumberFormat, AFloatRoundsFromItsOwnDigitsAndAppendingAddsToTheText) {
    // The nearest floats to these halves lie just below or above them; the float shows its 7 digits, and
    // those round away from zero.
    struct Case {
        float v;
        int decimals;
        const char* shown;
    };
    for (auto [v, decimals, shown] : {Case{0.45f, 1, "0.5"},
                                      {1.15f, 1, "1.2"},
                                      {2.25f, 1, "2.3"},
                                      {2.5f, 1, "2.5"},
                                      {0.125f, 2, "0.13"},
                                      {0.005f, 2, "0.01"},
                                      {0.06f, 2, "0.06"},
                                      {0.0f, 2, "0.00"},
                                      {-0.05f, 1, "-0.1"},
                                      {3.0f, 2, "3.00"},
                                      {9.96f, 1, "10.0"}})
        EXPECT_EQ(NumberFormat::fixed(v, decimals), shown) << v;
    EXPECT_EQ(NumberFormat::fixed(1.15, 1), "1.2"); // the double 1.15 is also 1.15 at 15 digits

    std::string s = "MHP:";
    NumberFormat::appendGeneral(s, 1e15);
    s += " + ";
    NumberFormat::appendInteger(s, -30);
    s += " #";
    NumberFormat::appendZeroPadded(s, 7, 2);
    EXPECT_EQ(s, "MHP:1E+15 + -30 #07");
}

// The general form is C's "%.*G" (exponent form below 1E-04 and from 1E+precision, two exponent digits at
// least, trailing zeros dropped): checked against it over values of every size and every precision.
TEST(NumberFormat, GeneralFormMatchesCsGFormat) {
    uint64_t state = 0x853c49e6748fea9bULL;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state;
    };
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = next();
        double v;
        if (i % 2 == 0) {
            std::memcpy(&v, &bits, sizeof v); // any bit pattern
        } else {
            // numbers as a battle shows them: a few significant digits, any size up to 1E+300
            v = std::ldexp(double(bits >> 40), int(next() % 1000) - 40);
        }
        if (!std::isfinite(v) || v == 0) continue;
        for (int significant : {1, 2, 7, 15, 17}) {
            char want[64];
            std::snprintf(want, sizeof want, "%.*G", significant, v);
            ASSERT_EQ(NumberFormat::general(v, significant), want) << "precision " << significant;
        }
        ++checked;
    }
    EXPECT_GT(checked, 19000);
    std::string s;
    NumberFormat::appendInteger(s, -9223372036854775807LL - 1);
    EXPECT_EQ(s, "-9223372036854775808");
}

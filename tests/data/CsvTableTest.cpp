/*
 * Reads the same texts with CsvTable and with MasterText's line and field functions, and compares
 * both with one expected result, so a failure shows which of the two differs. The last part reuses
 * one table to check that reading and clearing drop its earlier content.
 */
#include "data/CsvTable.h"
#include "data/MasterText.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using Rows = std::vector<std::vector<std::string>>;

// Copies the fields into strings of its own, so the result does not depend on the table or the
// text it was read from.
Rows rowsOf(const CsvTable& t) {
    Rows out;
    for (size_t i = 0; i < t.size(); ++i)
        out.emplace_back(t[i].begin(), t[i].end());
    return out;
}
} // namespace

// The loader's one-pass cut gives the lines and fields the master data tool's line-then-field cut gives.
TEST(CsvTable, CutsLinesAndFieldsAsTheLineByLineReading) {
    struct Case {
        const char* what;
        std::string text;
        Rows rows;
    };
    // A carriage return followed by a line feed is one break, so "a\n\n\r\nb" has two empty lines
    // between a and b, not three. An empty line still holds one empty field, while empty text
    // holds no line at all.
    const Case cases[] = {
        {"empty text", "", {}},
        {"one line break", "\n", {{""}}},
        {"final break makes no empty line", "1;2\n3;4\n", {{"1", "2"}, {"3", "4"}}},
        {"last line without a break", "1;2\n3;", {{"1", "2"}, {"3", ""}}},
        {"every kind of line end", "a\r\nb\rc\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
        {"empty lines between", "a\n\n\r\nb", {{"a"}, {""}, {""}, {"b"}}},
        {"trailing separator", "5;3;0;0;\n", {{"5", "3", "0", "0", ""}}},
        {"byte order mark dropped",
         "\xEF\xBB\xBF"
         "1;2",
         {{"1", "2"}}},
        {"the other separator is text", "1,2;3", {{"1,2", "3"}}},
        {"a lone carriage return at the end", "x\r", {{"x"}}},
    };
    for (const Case& c : cases) {
        CsvTable t;
        t.read(c.text, ';');
        EXPECT_EQ(rowsOf(t), c.rows) << c.what;
        Rows viaLines;
        for (std::string_view line : MasterText::lineViews(c.text))
            viaLines.push_back(MasterText::split(line, ';'));
        EXPECT_EQ(viaLines, c.rows) << c.what;
    }
    CsvTable t;
    t.read("1;2\n", ';');
    t.read("x", ';'); // a new read replaces the old lines
    EXPECT_EQ(rowsOf(t), (Rows{{"x"}}));
    t.clear();
    EXPECT_TRUE(t.empty());
}

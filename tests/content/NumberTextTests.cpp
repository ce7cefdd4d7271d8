/*
 * Pins down how numbers in content files are read: leading blanks are skipped, the longest valid
 * start is used, and text without one gives 0 instead of an error.
 */
#include <gtest/gtest.h>

#include <climits>

#include "content/XmlFile.h"

namespace {

TEST(NumberText, IntegersTakeTheLeadingPrefix) {
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at the first character that does not fit, so "2.9" gives 2, and "- 3" gives 0
    // because the sign needs a digit right after it. Values too large for an int stop at its
    // limits.
    const Case cases[] = {
        {"57", 57},
        {"  -12abc", -12},
        {"+7", 7},
        {"2.9", 2},
        {"", 0},
        {"abc", 0},
        {"\t\n 3", 3},
        {"- 3", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(content::ParseInt(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(content::ParseInt(nullptr), 0);
}

TEST(NumberText, RealsTakeTheLeadingPrefixAndStayFinite) {
    struct Case {
        const char* text;
        float value;
    };
    // Hexadecimal is accepted, so "0x10" is 16. Infinity, NaN and overflow give 0; "1e39" would
    // fit a double but not a float.
    const Case cases[] = {
        {"2.5", 2.5f},  {" -0.25xyz", -0.25f}, {"4e1", 40.0f}, {"1.", 1.0f},
        {".5", 0.5f},   {"0x10", 16.0f},       {"", 0.0f},     {"x", 0.0f},
        {"inf", 0.0f},  {"-infinity", 0.0f},   {"nan", 0.0f},  {"1e400", 0.0f},
        {"1e39", 0.0f}, {"3,5", 3.0f},         {"--5", 0.0f},  {"+-5", 0.0f},
        {"0x-5", 0.0f}, {"-0x-5", 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(content::ParseReal(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace

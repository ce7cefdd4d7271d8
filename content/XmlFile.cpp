/*
 * Reads content files into XML documents and converts attribute text to numbers without throwing
 * or reporting errors. Both parsers share SkipSpaceAndSign, which steps past white space and a
 * sign and hands back where the digits should begin. Bad text becomes 0, so callers need no check
 * of their own.
 */
#include "content/XmlFile.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/Files.h"

namespace content {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips leading white space and an optional sign, as atoi and atof do.
const char* SkipSpaceAndSign(const char* text, bool& negative) {
    while (IsSpace(*text)) {
        ++text;
    }
    negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    return text;
}

}  // namespace

// The root check lets callers use RootElement() without a test of their own. Parse copies the
// text, so the local string may go when this returns.
bool LoadXmlFile(std::string_view gamePath, tinyxml2::XMLDocument& document) {
    std::string text;
    if (!platform::ReadContentFile(gamePath, text)) {
        return false;
    }
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return false;
    }
    return document.RootElement() != nullptr;
}

int ParseInt(const char* text) {
    if (!text) {
        return 0;
    }
    bool negative = false;
    text = SkipSpaceAndSign(text, negative);
    int64_t value = 0;
    for (; IsDigit(*text); ++text) {
        value = value * 10 + (*text - '0');
        // Capped after each digit so that a long run cannot overflow the 64-bit value. The cap is
        // one above INT_MAX so that "-2147483648" still gives INT_MIN; without a minus, the check
        // below brings it down to INT_MAX.
        if (value > static_cast<int64_t>(INT_MAX) + 1) {
            value = static_cast<int64_t>(INT_MAX) + 1;
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

float ParseReal(const char* text) {
    if (!text) {
        return 0.0f;
    }
    bool negative = false;
    text = SkipSpaceAndSign(text, negative);
    std::chars_format format = std::chars_format::general;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        format = std::chars_format::hex;
        // from_chars does not accept the 0x prefix in hex format, so it is stepped over: "0x1A" is
        // read as "1A" and gives 26.
        text += 2;
    }
    // from_chars takes a minus sign of its own; atof takes only the one before
    // the digits, so "--5", "+-5" and "0x-5" have no number.
    if (*text == '-') {
        return 0.0f;
    }
    const char* end = text;
    while (*end) {
        ++end;
    }
    double value = 0.0;
    auto result = std::from_chars(text, end, value, format);
    if (result.ec != std::errc()) {
        return 0.0f;  // no number, or one out of range
    }
    // from_chars also reads "inf" and "nan", and a double such as 1e39 is too large for a float;
    // these all become 0.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return 0.0f;
    }
    return static_cast<float>(negative ? -value : value);
}

}  // namespace content

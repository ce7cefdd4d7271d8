#pragma once
// Loading content XML and reading numbers from attribute text the way the
// C library's atoi and atof do, minus their undefined corners.
#include <tinyxml2.h>

#include <string_view>

namespace content {

// False when the file is missing, malformed or has no root element.
bool LoadXmlFile(std::string_view gamePath, tinyxml2::XMLDocument& document);

// Leading white space, an optional sign and the longest run of digits; 0
// without digits; clamped to the int range instead of overflowing.
int ParseInt(const char* text);

// The longest leading decimal or hexadecimal real; 0 without a number, and
// 0 for anything that is not a finite float.
float ParseReal(const char* text);

}  // namespace content

#pragma once
// An "int", "float" or "string" child of a "data" element, read by its
// "name" and "value" attributes (absent ones give "", 0, 0.0 or "").
#include <tinyxml2.h>

class DataSet;

namespace content {

// False when the element is none of the three kinds.
bool ReadNamedDataEntry(const tinyxml2::XMLElement& entry, DataSet& data);

}  // namespace content

#pragma once
// Data-object files: shared int, float and string properties.
#include <string>

class DataSet;

// Adds the entries of <path>.xml to the set; a file that does not load adds nothing.
void LoadDataFile(DataSet* dataSet, const std::string& path);

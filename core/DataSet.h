#pragma once
// A game object's named properties, read from "data" elements.
#include <map>
#include <string>

class DataSet {
public:
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
};

/*
 * Merges the children of a data file's root element into a DataSet: the element's name picks the
 * map, and the content parsers turn the text into numbers. Elements of other kinds are passed
 * over.
 */
#include "content/DataObjectFile.h"

#include <cstring>

#include "content/XmlFile.h"
#include "core/DataSet.h"

void LoadDataFile(DataSet* dataSet, const std::string& path) {
    tinyxml2::XMLDocument document;
    if (!dataSet || !content::LoadXmlFile(path + ".xml", document)) {
        return;
    }
    // Entries are read by position: the first attribute names the entry,
    // the second (if any) gives its value.
    for (const tinyxml2::XMLElement* e = document.RootElement()->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        const tinyxml2::XMLAttribute* first = e->FirstAttribute();
        if (!first) {
            continue;
        }
        const tinyxml2::XMLAttribute* second = first->Next();
        const std::string entry = first->Value();
        if (std::strcmp(e->Name(), "int") == 0) {
            // Indexing creates a new entry as 0, so an element with one attribute still registers
            // its name, while a repeat without a value keeps the earlier number. The float and
            // string branches work the same way.
            int& value = dataSet->ints[entry];
            if (second) {
                value = content::ParseInt(second->Value());
            }
        } else if (std::strcmp(e->Name(), "float") == 0) {
            float& value = dataSet->floats[entry];
            if (second) {
                value = content::ParseReal(second->Value());
            }
        } else if (std::strcmp(e->Name(), "string") == 0) {
            std::string& value = dataSet->strings[entry];
            if (second) {
                value = second->Value();
            }
        }
    }
}

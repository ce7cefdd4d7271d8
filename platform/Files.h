#pragma once
// Content files: every path the game names is relative to the content root
// (the working directory in the game, a scratch folder in tests). Paths may
// be written with '\' as on the original platform; case is kept exactly.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

void SetContentRoot(const std::filesystem::path& root);  // empty: working directory
const std::filesystem::path& ContentRoot();

// "Assets\Objects\x.xml" -> <root>/Assets/Objects/x.xml
std::filesystem::path ContentPath(std::string_view gamePath);

// Opens a regular content file; directories and missing files are refused.
bool OpenContentFile(std::string_view gamePath, std::ifstream& stream, bool binary = false);
bool ReadContentFile(std::string_view gamePath, std::string& contents);
bool ContentFileExists(std::string_view gamePath);

// Tests can watch which content files the game asks for.
void SetFileOpenObserver(std::function<void(const std::string& gamePath)> observer);

}  // namespace platform

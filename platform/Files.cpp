/*
 * Turns the game's paths into paths under the content root, and opens, reads or probes the files
 * there. The root and the observer are function-local statics, so they exist as soon as other
 * static initialisers need them. Whole-file reads go through OpenContentFile and so reach the
 * observer; existence checks do not.
 */
#include "platform/Files.h"

#include <iterator>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}

std::function<void(const std::string&)>& Observer() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

// The error_code overload makes a failed lookup read as false instead of throwing.
bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void SetContentRoot(const std::filesystem::path& root) {
    Root() = root;
}
const std::filesystem::path& ContentRoot() {
    return Root();
}

std::filesystem::path ContentPath(std::string_view gamePath) {
    std::string relative(gamePath);
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (Root().empty()) {
        return std::filesystem::path(relative);
    }
    return Root() / std::filesystem::path(relative);
}

bool OpenContentFile(std::string_view gamePath, std::ifstream& stream, bool binary) {
    // Told before the check below, so refused paths are reported too, spelled as the caller wrote
    // them.
    if (Observer()) {
        Observer()(std::string(gamePath));
    }
    std::filesystem::path path = ContentPath(gamePath);
    if (!IsRegularFile(path)) {
        return false;
    }
    stream.open(path, binary ? std::ios::in | std::ios::binary : std::ios::in);
    return stream.is_open();
}

bool ReadContentFile(std::string_view gamePath, std::string& contents) {
    std::ifstream stream;
    // Binary mode keeps line endings as stored. A refused file leaves contents untouched.
    if (!OpenContentFile(gamePath, stream, true)) {
        return false;
    }
    contents.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

bool ContentFileExists(std::string_view gamePath) {
    return IsRegularFile(ContentPath(gamePath));
}

void SetFileOpenObserver(std::function<void(const std::string&)> observer) {
    Observer() = std::move(observer);
}

}  // namespace platform

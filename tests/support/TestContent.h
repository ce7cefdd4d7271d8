#pragma once
// A scratch content folder for one test: files written under it are what the
// game finds, as if it were the working directory.
#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class ScratchContent {
public:
    ScratchContent();
    ~ScratchContent();
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    // Writes a file at a game path ("Assets/Objects/x.xml"), creating folders.
    void Write(std::string_view gamePath, std::string_view contents) const;
    // Copies a file or folder of the repository's own content into the scratch root.
    void CopyFromRepository(std::string_view gamePath) const;
    // Everything the game reads: Assets/ (the built font included) and Graphics/.
    void CopyGame() const;
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

// The repository's root (where Assets/ lives).
std::filesystem::path RepositoryRoot();

}  // namespace testing_support

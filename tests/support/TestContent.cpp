/*
 * Gives each test its own folder under the system's temporary directory and makes it the content
 * root for as long as the object lives. Write and CopyFromRepository fill it, creating parent
 * folders as needed. The content root is one process-wide setting, so two of these objects should
 * not overlap.
 */
#include "tests/support/TestContent.h"

#include <fstream>
#include <random>

#include "platform/Files.h"

namespace testing_support {

ScratchContent::ScratchContent() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            ("quillfen-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root_);
    platform::SetContentRoot(root_);
}

ScratchContent::~ScratchContent() {
    platform::SetContentRoot({});
    // With an error code remove_all reports a failed deletion instead of throwing, which would end
    // the process from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void ScratchContent::Write(std::string_view gamePath, std::string_view contents) const {
    std::filesystem::path path = root_ / std::filesystem::path(std::string(gamePath));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

void ScratchContent::CopyFromRepository(std::string_view gamePath) const {
    std::filesystem::path from = RepositoryRoot() / std::string(gamePath);
    std::filesystem::path to = root_ / std::string(gamePath);
    if (!std::filesystem::exists(from)) {
        return;  // nothing of that name in the repository yet
    }
    std::filesystem::create_directories(to.parent_path());
    // Files already at the target are replaced, so a test that overrides a repository file must
    // call Write after this copy.
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

void ScratchContent::CopyGame() const {
    for (const char* path : {"Assets", "Graphics"}) {
        CopyFromRepository(path);
    }
}

std::filesystem::path RepositoryRoot() {
    return QUILLFEN_SOURCE_DIR;
}

}  // namespace testing_support

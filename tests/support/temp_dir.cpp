/*
 * Creates a uniquely named folder under the system's temporary directory and removes it on
 * destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>

#include "base/files.h"

namespace vintaro::test {

TempDir::TempDir() : path_(std::filesystem::temp_directory_path() / "vintaro-test-XXXXXX") {
    // mkdtemp overwrites the six X in place, so path_ then holds the real name.
    if (mkdtemp(path_.data()) == nullptr) throw FileError("Cannot create " + path_);
}

TempDir::~TempDir() {
    RemovePath(path_);
}

std::string TempDir::PathOf(std::string_view name) const {
    return JoinPath(path_, name);
}

}  // namespace vintaro::test

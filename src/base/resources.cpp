/*
 * Resolves resource paths against one assets folder, which is chosen on first use and kept until
 * the program ends.
 */
#include "base/resources.h"

#include <filesystem>

#include "base/files.h"
#include "base/text.h"

namespace vintaro::Resources {
namespace {

std::string FindFolder() {
    const std::string ofBuild = JoinPath(ProgramFolder(), "assets");
    std::error_code ignored;
    // With an error code, a folder that cannot be examined counts as absent instead of throwing.
    if (std::filesystem::is_directory(ofBuild, ignored)) return ofBuild;
    return JoinPath(ProgramFolder(), VINTARO_INSTALLED_ASSETS);
}

}  // namespace

const std::string& Folder() {
    static const std::string kFolder = FindFolder();
    return kFolder;
}

std::optional<std::string> Locate(std::string_view path) {
    // Some paths are built from codes that a server sent.
    if (Contains(path, "..")) return std::nullopt;
    // The order decides between files of one name: the path as given wins, and "a" finds a.svg
    // before a.png.
    for (const char* extension : {"", ".svg", ".png", ".ogg", ".json", ".txt"}) {
        std::string file = JoinPath(Folder(), path) + extension;
        if (FileExists(file)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> Load(std::string_view path) {
    const std::optional<std::string> file = Locate(path);
    return file ? TryReadFile(*file) : std::nullopt;
}

}  // namespace vintaro::Resources

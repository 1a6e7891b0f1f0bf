// Whole-file reading and safe replacing. Paths are plain strings.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace vintaro {

class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message, std::error_code reason = {})
        : std::runtime_error(message), reason_(reason) {}

    /// What the system said, such as that the disk is full; empty where it said nothing.
    const std::error_code& Reason() const { return reason_; }

private:
    std::error_code reason_;
};

inline constexpr size_t kMaxFileBytes = size_t{64} << 20;

std::string JoinPath(std::string_view folder, std::string_view name);
/// What follows the last "/".
std::string FileNameOf(std::string_view path);
/// The folder of the running program.
std::string ProgramFolder();
/// The game's folders by the XDG conventions.
std::string DefaultDataFolder();
std::string DefaultCacheFolder();

bool FileExists(const std::string& path);
/// Creates missing parents too. Throws FileError.
void CreateFolder(const std::string& path);

/// Throws FileError when the file is missing, unreadable or too large.
std::string ReadFile(const std::string& path, size_t maxBytes = kMaxFileBytes);
std::optional<std::string> TryReadFile(const std::string& path, size_t maxBytes = kMaxFileBytes);

enum class FileAccess { Default, OwnerOnly };

/// Writes a temporary file, flushes it and renames it over `path`, creating missing folders.
/// A failure throws FileError and leaves the old file.
void WriteFileAtomically(const std::string& path, std::string_view content, FileAccess access = FileAccess::Default);
/// The same, but a failure is logged and gives false.
bool TryWriteFile(const std::string& path, std::string_view content, FileAccess access = FileAccess::Default);
/// For tests: while blocked, every write of the file fails as on a full disk, and the file stays as it was.
void BlockWrites(const std::string& path, bool blocked);

/// How many set-aside copies of one file are kept: NAME.bad is the newest, NAME.bad.1 the one before, up to NAME.bad.4.
inline constexpr int kSetAsideCopies = 5;

/// Renames an unreadable file to NAME.bad, so that the next save does not overwrite it. Each earlier copy moves one
/// number up and the oldest beyond kSetAsideCopies is dropped, so that no copy replaces another. Gives the copy's name,
/// or nothing where no file was set aside.
std::optional<std::string> SetFileAside(const std::string& path);
/// Keeps a text that could not be used as the newest set-aside copy of `path`, in the same way.
void SetTextAside(const std::string& path, std::string_view text);
/// Removes every set-aside copy of `path`.
void RemoveSetAsideCopies(const std::string& path);
/// The name of a set-aside copy: 0 is the newest.
std::string SetAsideCopyOf(const std::string& path, int age);

/// Removes a file, or a folder with all in it. True when it is gone afterwards.
bool RemovePath(const std::string& path);

/// The bytes that this process's user may still write to the disk under `path`; nothing when that cannot be read.
std::optional<std::uint64_t> FreeDiskUnder(const std::string& path);

}  // namespace vintaro

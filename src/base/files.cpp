#include "base/files.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "base/log.h"
#include "base/scope_guard.h"

namespace vintaro {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(std::string_view action, const std::string& path,
                       std::error_code reason = {errno, std::generic_category()}) {
    throw FileError(fmt::format("Cannot {} {}: {}", action, path, reason.message()), reason);
}

std::string XdgFolder(const char* variable, std::string_view belowHome) {
    const char* configured = std::getenv(variable);
    if (configured != nullptr && configured[0] == '/') return JoinPath(configured, "vintaro");
    const char* home = std::getenv("HOME");
    return JoinPath(JoinPath(home != nullptr ? home : ".", belowHome), "vintaro");
}

bool WriteAll(int file, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = write(file, content.data(), content.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) content.remove_prefix(written);
    }
    return true;
}

/// Makes a rename in the folder survive a power cut. The new file is in place either way.
void FlushFolder(const std::string& folder) {
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    fsync(handle);
    close(handle);
}

/// False, and nothing moved, when `to` exists already or the rename fails.
bool RenameUnlessTaken(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // A file system without the flag: the check is enough, since one game or server alone uses its data folder.
    std::error_code unknown;
    if (errno != EINVAL || fs::exists(to, unknown) || unknown) return false;
    return rename(from.c_str(), to.c_str()) == 0;
}

/// Moves every set-aside copy of `path` one number up, dropping the oldest, so that NAME.bad is free. False when a copy
/// stays in the way.
bool MakeRoomAside(const std::string& path) {
    const std::string oldest = SetAsideCopyOf(path, kSetAsideCopies - 1);
    bool free = RemovePath(oldest);
    for (int age = kSetAsideCopies - 2; free && age >= 0; --age) {
        const std::string copy = SetAsideCopyOf(path, age);
        std::error_code unknown;
        free = (!fs::exists(copy, unknown) && !unknown) || RenameUnlessTaken(copy, SetAsideCopyOf(path, age + 1));
    }
    if (!free) Log::Warning("Files: cannot make room to set {} aside", path);
    return free;
}

/// A file has this many temporaries, PATH.tmp and PATH.tmp.1 up, so that writers of one file at once, such as two
/// threads or a game and its second start, each have one of their own, and what crashes leave stays bounded.
constexpr int kTemporaries = 8;

std::string TemporaryName(const std::string& path, int slot) {
    return slot == 0 ? path + ".tmp" : fmt::format("{}.tmp.{}", path, slot);
}

bool IsNamedBy(int file, const std::string& name) {
    struct stat opened{};
    struct stat named{};
    return fstat(file, &opened) == 0 && lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

/// Opens the temporary of one slot and holds its lock, which a writer keeps until it has renamed the file; gives -1
/// where another writer holds it or its name cannot be a file. A file found there unlocked is what a crash left: it is
/// removed, so that the new file gets its own permissions.
int TakeTemporary(const std::string& temporary, mode_t mode) {
    constexpr int kTries = 8;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        const bool created = file >= 0;
        if (!created) {
            if (errno != EEXIST) return -1;
            file = open(temporary.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (file < 0) {
                if (errno == ENOENT) continue;
                // Such as a folder, or another user's file: the slot is taken.
                errno = EEXIST;
                return -1;
            }
        }
        // Where the file system keeps no locks, a writer goes on without, as if alone.
        if (flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(file);
            errno = EWOULDBLOCK;
            return -1;
        }
        // Another writer may have renamed it or removed it as left over between the open and the lock.
        if (!IsNamedBy(file, temporary) || !created) {
            if (!created && IsNamedBy(file, temporary)) unlink(temporary.c_str());
            close(file);
            continue;
        }
        return file;
    }
    // Taken and let go again by others all along.
    errno = EWOULDBLOCK;
    return -1;
}

int OpenTemporary(const std::string& path, mode_t mode, std::string& temporary) {
    for (int slot = 0; slot < kTemporaries; ++slot) {
        temporary = TemporaryName(path, slot);
        const int file = TakeTemporary(temporary, mode);
        if (file >= 0) return file;
        // Only a slot that others hold is worth passing; what keeps one from being made keeps them all.
        if (errno != EEXIST && errno != EWOULDBLOCK) Fail("write", path);
    }
    Fail("write", path, std::make_error_code(std::errc::device_or_resource_busy));
}

/// Removes the temporaries that crashed writers left beside the file, and leaves those that writers hold.
void RemoveLeftTemporaries(const std::string& path) {
    for (int slot = 0; slot < kTemporaries; ++slot) {
        const std::string temporary = TemporaryName(path, slot);
        const int file = open(temporary.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (file < 0) continue;
        if (flock(file, LOCK_EX | LOCK_NB) == 0 && IsNamedBy(file, temporary)) unlink(temporary.c_str());
        close(file);
    }
}

std::mutex blockedMutex;
std::set<std::string, std::less<>> blockedPaths;
std::atomic<bool> anyBlocked = false;

bool IsWriteBlocked(const std::string& path) {
    if (!anyBlocked) return false;
    const std::lock_guard lock(blockedMutex);
    return blockedPaths.contains(path);
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && !path.ends_with('/')) path += '/';
    return path.append(name);
}

std::string FileNameOf(std::string_view path) {
    return fs::path(path).filename();
}

std::string ProgramFolder() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored).parent_path();
}

std::string DefaultDataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string DefaultCacheFolder() {
    return XdgFolder("XDG_CACHE_HOME", ".cache");
}

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

void CreateFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) Fail("create", path, error);
}

std::string ReadFile(const std::string& path, size_t maxBytes) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) Fail("read", path);
    const ScopeExit closeFile([file] { close(file); });

    std::string content;
    // Only a hint, which spares a large file the copying of a growing string.
    std::error_code sizeUnknown;
    if (const uintmax_t size = fs::file_size(path, sizeUnknown); !sizeUnknown && size <= maxBytes)
        content.reserve(size);
    std::array<char, 16384> chunk{};
    while (const ssize_t got = read(file, chunk.data(), chunk.size())) {
        if (got < 0 && errno != EINTR) Fail("read", path);
        if (got > 0) content.append(chunk.data(), got);
        if (content.size() > maxBytes) Fail("read", path, std::make_error_code(std::errc::file_too_large));
    }
    return content;
}

std::optional<std::string> TryReadFile(const std::string& path, size_t maxBytes) {
    try {
        return ReadFile(path, maxBytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void WriteFileAtomically(const std::string& path, std::string_view content, FileAccess access) {
    const std::string folder = fs::path(path).parent_path();
    if (!folder.empty()) CreateFolder(folder);
    if (IsWriteBlocked(path)) Fail("write", path, std::make_error_code(std::errc::no_space_on_device));

    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    std::string temporary;
    const int file = OpenTemporary(path, mode, temporary);
    bool renamed = false;
    // Once renamed, the name may already be another writer's temporary.
    const ScopeExit cleanUp([&] {
        if (!renamed) unlink(temporary.c_str());
        close(file);
    });
    if (!WriteAll(file, content) || fsync(file) != 0) Fail("write", path);
    renamed = rename(temporary.c_str(), path.c_str()) == 0;
    if (!renamed) Fail("write", path);
    FlushFolder(folder);
    RemoveLeftTemporaries(path);
}

void BlockWrites(const std::string& path, bool blocked) {
    const std::lock_guard lock(blockedMutex);
    if (blocked) {
        blockedPaths.insert(path);
    } else {
        blockedPaths.erase(path);
    }
    anyBlocked = !blockedPaths.empty();
}

bool TryWriteFile(const std::string& path, std::string_view content, FileAccess access) {
    try {
        WriteFileAtomically(path, content, access);
        return true;
    } catch (const FileError& error) {
        Log::Error("Files: {}", error.what());
        return false;
    }
}

std::string SetAsideCopyOf(const std::string& path, int age) {
    return age == 0 ? path + ".bad" : fmt::format("{}.bad.{}", path, age);
}

std::optional<std::string> SetFileAside(const std::string& path) {
    std::error_code unknown;
    if (!fs::exists(path, unknown) || !MakeRoomAside(path)) return std::nullopt;
    std::string aside = SetAsideCopyOf(path, 0);
    if (!RenameUnlessTaken(path, aside)) return std::nullopt;
    Log::Warning("Files: set the unreadable file aside as {}", aside);
    return aside;
}

void SetTextAside(const std::string& path, std::string_view text) {
    if (!MakeRoomAside(path)) return;
    const std::string aside = SetAsideCopyOf(path, 0);
    if (TryWriteFile(aside, text)) Log::Warning("Files: kept the unusable text as {}", aside);
}

void RemoveSetAsideCopies(const std::string& path) {
    for (int age = 0; age < kSetAsideCopies; ++age) RemovePath(SetAsideCopyOf(path, age));
}

bool RemovePath(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
    return !error;
}

std::optional<std::uint64_t> FreeDiskUnder(const std::string& path) {
    struct statvfs disk{};
    if (statvfs(path.c_str(), &disk) != 0) return std::nullopt;
    return std::uint64_t{disk.f_bavail} * disk.f_frsize;
}

}  // namespace vintaro

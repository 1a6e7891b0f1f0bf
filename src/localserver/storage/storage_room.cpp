#include "localserver/storage/storage_room.h"

#include <cerrno>
#include <filesystem>

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include "base/files.h"
#include "localserver/router.h"

namespace vintaro::localserver {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFreeDiskLimit = "free disk floor";
constexpr std::string_view kStorageLimit = "storage bound";
constexpr std::string_view kDiskFullLimit = "disk full";

Refusal OutOfRoom() {
    return {Status::InsufficientStorage, std::string(kNoRoomDetail)};
}

/// The disk refuses every client alike, so it is logged once a minute in all rather than for each client.
void Note(std::string_view limit, const Site& site) {
    if (site.limitLog != nullptr) site.limitLog->NoteForAll(limit);
}

}  // namespace

StorageRoom::StorageRoom(std::string dataFolder, StorageLimits limits, FreeDisk freeDisk)
    : limits_(limits),
      freeDisk_(freeDisk ? std::move(freeDisk) : [folder = std::move(dataFolder)] { return FreeDiskUnder(folder); }) {}

std::uint64_t StorageRoom::UsedBytes() const {
    // Files are written and removed inside the database's turn, each counted as it happens, so the sum never falls
    // below the files that exist.
    return databaseBytes_ + static_cast<std::uint64_t>(fileBytes_.load());
}

std::optional<std::string_view> StorageRoom::Shortage() const {
    // A disk that cannot be read leaves the bound to the disk itself, whose full answer is a 507 too.
    if (const std::optional<std::uint64_t> free = freeDisk_(); free && *free < limits_.minFreeDisk) {
        return kFreeDiskLimit;
    }
    if (limits_.maxStorage && UsedBytes() >= *limits_.maxStorage) return kStorageLimit;
    return std::nullopt;
}

void RequireRoom(const Site& site) {
    const std::optional<std::string_view> shortage = site.storage->Shortage();
    if (!shortage) return;
    Note(*shortage, site);
    throw OutOfRoom();
}

bool IsOutOfRoom(const std::exception& error) {
    if (const auto* database = dynamic_cast<const SQLite::Exception*>(&error)) {
        return (database->getErrorCode() & 0xff) == SQLITE_FULL;
    }
    if (const auto* file = dynamic_cast<const FileError*>(&error)) {
        const int reason = file->Reason().value();
        return file->Reason().category() == std::generic_category() && (reason == ENOSPC || reason == EDQUOT);
    }
    return false;
}

Response OutOfRoomAnswer(const Site& site) {
    Note(kDiskFullLimit, site);
    return OutOfRoom().ToResponse();
}

std::uint64_t BytesAt(const std::string& path) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        const std::uintmax_t size = fs::file_size(path, error);
        return error ? 0 : size;
    }
    std::uint64_t bytes = 0;
    for (auto entry = fs::recursive_directory_iterator(path, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        std::error_code unreadable;
        const std::uintmax_t size = entry->is_regular_file(unreadable) ? entry->file_size(unreadable) : 0;
        if (!unreadable) bytes += size;
    }
    return bytes;
}

}  // namespace vintaro::localserver

#include "localserver/storage/storage_room.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <set>

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include "base/files.h"
#include "base/log.h"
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

/// SQLite's own names for the files of a database's write-ahead log, beside the database.
constexpr std::array<std::string_view, 2> kJournalSuffixes{"-wal", "-shm"};

}  // namespace

StorageRoom::StorageRoom(std::string dataFolder, std::string databaseFile, StorageLimits limits, FreeDisk freeDisk)
    : dataFolder_(std::move(dataFolder)),
      databaseFile_(std::move(databaseFile)),
      limits_(limits),
      freeDisk_(freeDisk ? std::move(freeDisk) : [folder = dataFolder_] { return FreeDiskUnder(folder); }) {}

void StorageRoom::CountFiles(const std::string& apart) {
    std::set<fs::path> skipped{fs::path(apart).lexically_normal(), fs::path(databaseFile_).lexically_normal()};
    for (const std::string_view suffix : kJournalSuffixes) {
        skipped.insert(fs::path(databaseFile_ + std::string(suffix)).lexically_normal());
    }
    std::uint64_t bytes = 0;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(dataFolder_, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        if (skipped.contains(entry->path().lexically_normal())) {
            entry.disable_recursion_pending();
            continue;
        }
        std::error_code unreadable;
        const std::uintmax_t size = entry->is_regular_file(unreadable) ? entry->file_size(unreadable) : 0;
        if (!unreadable) bytes += size;
    }
    fileBytes_ += static_cast<std::int64_t>(bytes);
}

std::uint64_t StorageRoom::JournalBytes() const {
    std::uint64_t journal = 0;
    for (const std::string_view suffix : kJournalSuffixes) journal += BytesAt(databaseFile_ + std::string(suffix));
    return journal;
}

void StorageRoom::SetDatabaseBytes(std::uint64_t pageBytes) {
    // The log keeps its largest size after a checkpoint, and the pages that it holds are counted in both: what the
    // folder holds once they are written back.
    journalBytes_ = JournalBytes();
    databaseBytes_ = pageBytes + journalBytes_;
    const std::uint64_t file = BytesAt(databaseFile_);
    checkpointBytes_ = pageBytes > file ? pageBytes - file : 0;
}

std::optional<std::uint64_t> StorageRoom::FreeAfterCheckpoint() const {
    // What a checkpoint will take of the disk at once, when it writes back the new pages that the log holds.
    const std::optional<std::uint64_t> free = freeDisk_();
    if (!free) return std::nullopt;
    return *free > checkpointBytes_ ? *free - checkpointBytes_ : 0;
}

bool StorageRoom::JournalGrew() const {
    return JournalBytes() > journalBytes_;
}

std::uint64_t StorageRoom::UsedBytes() const {
    // Files are written and removed inside the database's turn, each counted as it happens, so the sum never falls
    // below the files that exist.
    return databaseBytes_ + static_cast<std::uint64_t>(fileBytes_.load());
}

std::optional<std::string_view> StorageRoom::Shortage() const {
    // A disk that cannot be read leaves the bound to the disk itself, whose full answer is a 507 too.
    if (const std::optional<std::uint64_t> free = FreeAfterCheckpoint(); free && *free < limits_.minFreeDisk) {
        return kFreeDiskLimit;
    }
    if (limits_.maxStorage && UsedBytes() >= *limits_.maxStorage) return kStorageLimit;
    return std::nullopt;
}

bool StorageRoom::HasRoomFor(std::uint64_t bytes) const {
    const std::optional<std::uint64_t> free = FreeAfterCheckpoint();
    if (!free || *free < limits_.minFreeDisk || *free - limits_.minFreeDisk < bytes) return false;
    return !limits_.maxStorage || UsedBytes() + bytes <= *limits_.maxStorage;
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

bool StoreSpareFile(const Site& site, const std::string& path, std::string_view content) {
    if (!site.storage->HasRoomFor(content.size())) return false;
    try {
        WriteFileAtomically(path, content);
    } catch (const FileError& error) {
        if (IsOutOfRoom(error)) {
            Note(kDiskFullLimit, site);
        } else {
            Log::Warning("Server: {}", error.what());
        }
        return false;
    }
    site.storage->AddFileBytes(static_cast<std::int64_t>(content.size()));
    return true;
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

// How much the server may still store: a floor of free disk under its data folder and a bound on the folder's size.
// Past either, what would store new content is refused with 507, while reads, deletes and logins go on, so that the
// disk never fills and what is stored stays whole.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "localserver/http/message.h"

namespace vintaro::localserver {

struct Site;

struct StorageLimits {
    /// Of the disk under the data folder, in bytes.
    std::uint64_t minFreeDisk = 0;
    /// Of the data folder, in bytes; nothing for no bound.
    std::optional<std::uint64_t> maxStorage;
};

/// Safe across threads. The size of the data folder is a running figure of all that it holds: the database's pages as
/// of its last commit with the files of its journal (the write-ahead log and its index) as they then stand, and every
/// other file, such as pictures and mail, counted at the start and then as each is written and removed.
class StorageRoom {
public:
    /// The bytes that the server's user may still write to the disk under the data folder; nothing when it cannot be
    /// read.
    using FreeDisk = std::function<std::optional<std::uint64_t>()>;

    /// `databaseFile` lies in `dataFolder`. Without `freeDisk`, the disk under `dataFolder` is asked (statvfs).
    StorageRoom(std::string dataFolder, std::string databaseFile, StorageLimits limits, FreeDisk freeDisk = {});

    /// Counts every file below the data folder as it stands, but the database's and those below `apart`, which is
    /// bounded on its own; once, at the start.
    void CountFiles(const std::string& apart);
    /// After each commit, with the database's pages; the files of its journal are read here.
    void SetDatabaseBytes(std::uint64_t pageBytes);
    /// Whether the files of the database's journal have grown since they were last counted: after a transaction that
    /// was rolled back, by the pages that it wrote there before it ended.
    bool JournalGrew() const;
    /// Negative for a file removed.
    void AddFileBytes(std::int64_t bytes) { fileBytes_ += bytes; }
    std::uint64_t UsedBytes() const;

    /// The name of the limit that new content would pass, as the log writes it; nothing while there is room.
    std::optional<std::string_view> Shortage() const;
    /// Whether `bytes` more leave the free disk at the floor or above and the folder within its bound; not where the
    /// free disk cannot be read.
    bool HasRoomFor(std::uint64_t bytes) const;

private:
    std::uint64_t JournalBytes() const;
    /// The free disk less what the database's file is still to grow by.
    std::optional<std::uint64_t> FreeAfterCheckpoint() const;

    std::string dataFolder_;
    std::string databaseFile_;
    StorageLimits limits_;
    FreeDisk freeDisk_;
    std::atomic<std::uint64_t> databaseBytes_ = 0;
    std::atomic<std::uint64_t> journalBytes_ = 0;
    /// The pages that the log holds beyond the end of the database's file, which its next checkpoint writes there.
    std::atomic<std::uint64_t> checkpointBytes_ = 0;
    std::atomic<std::int64_t> fileBytes_ = 0;
};

/// Refuses with 507 while the site's storage is short of room, and notes the limit in its log.
void RequireRoom(const Site& site);

/// Writes a file that the server can do without, such as a copy of what the database holds, only where it fits within
/// the floor and the bound, and counts it. False where it does not fit or could not be written, a full disk being noted
/// in the site's log, and no file is left.
bool StoreSpareFile(const Site& site, const std::string& path, std::string_view content);

/// Whether the error is that of a full disk: SQLite's, or a file's that could not be written for want of space.
bool IsOutOfRoom(const std::exception& error);
/// The same 507 for a request whose write found the disk full, noted in the site's log.
Response OutOfRoomAnswer(const Site& site);

/// The size of a file, or of all files below a folder; 0 when there is none.
std::uint64_t BytesAt(const std::string& path);

}  // namespace vintaro::localserver

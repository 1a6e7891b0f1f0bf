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

/// Safe across threads. The size of the data folder is a running figure: the database's pages as of its last commit,
/// and the picture files as they are written and removed.
class StorageRoom {
public:
    /// The bytes that the server's user may still write to the disk under the data folder; nothing when it cannot be
    /// read.
    using FreeDisk = std::function<std::optional<std::uint64_t>()>;

    /// Without `freeDisk`, the disk under `dataFolder` is asked (statvfs).
    StorageRoom(std::string dataFolder, StorageLimits limits, FreeDisk freeDisk = {});

    void SetDatabaseBytes(std::uint64_t bytes) { databaseBytes_ = bytes; }
    /// Negative for a file removed.
    void AddFileBytes(std::int64_t bytes) { fileBytes_ += bytes; }
    std::uint64_t UsedBytes() const;

    /// The name of the limit that new content would pass, as the log writes it; nothing while there is room.
    std::optional<std::string_view> Shortage() const;

private:
    StorageLimits limits_;
    FreeDisk freeDisk_;
    std::atomic<std::uint64_t> databaseBytes_ = 0;
    std::atomic<std::int64_t> fileBytes_ = 0;
};

/// Refuses with 507 while the site's storage is short of room, and notes the limit in its log.
void RequireRoom(const Site& site);

/// Whether the error is that of a full disk: SQLite's, or a file's that could not be written for want of space.
bool IsOutOfRoom(const std::exception& error);
/// The same 507 for a request whose write found the disk full, noted in the site's log.
Response OutOfRoomAnswer(const Site& site);

/// The size of a file, or of all files below a folder; 0 when there is none.
std::uint64_t BytesAt(const std::string& path);

}  // namespace vintaro::localserver

// Why the bundled server could not start. The server ends with the matching exit status, and the game that runs it
// tells the player.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace vintaro {

enum class ServerStartFailure {
    /// Any other reason, or one that the server could not make out; its log says more.
    Unknown,
    DiskFull,
    FolderNotWritable,
    /// The database cannot be read. The server leaves the file as it is.
    DatabaseDamaged,
    /// Another server holds the data folder.
    FolderInUse,
    /// The database was written by a newer server, which can read it where this one cannot. The server leaves the file
    /// as it is.
    DatabaseNewer,
};

/// Beyond its floor of free disk, what a server needs free to start on a data folder that holds no player: what its
/// first start writes (its tables, some 230 KB, their log until it is written into the file, the first player and the
/// day's competition: about 0.6 MB), with room to spare, so that the first player can be stored.
inline constexpr std::uint64_t kFirstStartBytes = std::uint64_t{4} << 20;

namespace detail {
// Clear of 1 (any failure), 2 (a bad argument), 126 and 127 (no program) and 128 and up (a signal).
inline constexpr std::array<std::pair<ServerStartFailure, int>, 5> kServerExitCodes{{
    {ServerStartFailure::DiskFull, 70},
    {ServerStartFailure::FolderNotWritable, 71},
    {ServerStartFailure::DatabaseDamaged, 72},
    {ServerStartFailure::FolderInUse, 73},
    {ServerStartFailure::DatabaseNewer, 74},
}};
}  // namespace detail

/// 1 for `Unknown`.
constexpr int ExitCodeOf(ServerStartFailure failure) {
    for (const auto& [known, code] : detail::kServerExitCodes) {
        if (known == failure) return code;
    }
    return 1;
}

constexpr ServerStartFailure StartFailureOfExitCode(int code) {
    for (const auto& [failure, known] : detail::kServerExitCodes) {
        if (known == code) return failure;
    }
    return ServerStartFailure::Unknown;
}

}  // namespace vintaro

// How large the listener is made for the machine it runs on: its bound on connections within the files that the process
// may open, its lanes' workers and what they build, and the most memory that all of it may hold.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vintaro::localserver {

struct ListenerOptions;

/// Password hashes are the slow lane's work, a core each while they last. Each worker hashes in memory it keeps, so
/// hashes no longer hold up one another or the network thread: eight at once answered a burst of 700 logins three
/// times as fast as two (in 8.7 s rather than 28 s, on 15 cores), while /health waited at most 0.07 s. So there are as
/// many workers as the calling thread may run on cores, less one for the network thread and the other lanes, and from
/// two to eight.
std::size_t SlowLaneWorkers();

/// Hashing a password takes a core for a long while; behind the network thread and the other lanes, its workers only
/// wait while those have work, and connections are still accepted and answered while every hashing worker is busy. As
/// nice(1) counts it, above the server's own.
inline constexpr int kSlowLaneNiceness = 10;

/// On shutdown, how long the answers already made may take to leave.
inline constexpr std::chrono::seconds kMaxDrainTime{1};

/// Files that the process may have open and the listener leaves to the database, the files being sent and the log.
inline constexpr std::uint64_t kSpareDescriptors = 256;

/// The listener's bound on connections where the process may open `openFiles` files: `wanted`, within what the
/// spare descriptors leave, or half of a limit too low to leave them.
unsigned ConnectionBound(unsigned wanted, std::uint64_t openFiles);

/// All that one connection may hold of the request line, the header lines and its read buffer. A request whose head
/// does not fit is refused, and its connection closed, before the rest is read.
inline constexpr std::size_t kConnectionMemoryBytes = std::size_t{32} << 10;

/// Ordinary requests mostly wait for the database's turn, so more workers would only queue there.
inline constexpr std::size_t kOrdinaryWorkers = 4;
/// Large bodies are parsed a core each, and take short turns in between.
inline constexpr std::size_t kBulkWorkers = 2;
/// What a worker builds while it runs, beside the body that the budget counts until the answer is made. A bulk one:
/// the values of the largest body, and the answer of a full library, which may escape each of its 32 MiB as six
/// bytes. An ordinary one: a picture upload's values, the picture decoded, and its copy for the database.
inline constexpr std::size_t kBulkWorkBytes = std::size_t{256} << 20;
inline constexpr std::size_t kOrdinaryWorkBytes = std::size_t{32} << 20;
/// Answers sent from files are read by these, each from one file at a time: a disk that is slow for one file holds up
/// the others on the same thread only.
inline constexpr std::size_t kAnswerReaders = 4;

/// The listener's own bound on connections, within what this process may have open.
unsigned ConnectionBound(unsigned wanted);

/// All the memory that grows with clients under `options`, at most: each connection's head and buffer, what each
/// slow-lane worker keeps, what the workers of the other lanes build while they run (a body's parsed values and its
/// answer), what bodies on their way to the disk hold, and the bodies and answers in `memoryBytes`. With the shipped
/// figures and eight slow workers, 2,688 MiB.
std::size_t MemoryBound(const ListenerOptions& options);

}  // namespace vintaro::localserver

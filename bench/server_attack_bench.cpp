// The real server under attack while 20 players repeat the usual mix, with syncs of 2 MiB and pulls of the whole
// library among them: thousands of connections held idle or trickling from eight addresses, stalled large uploads,
// uploads of 64 MiB that trickle on above the least rate after a fast start, syncs of 63 MiB that stall from 50
// addresses, bodies sent with made-up tokens from 80, slow readers of the largest prize picture and slow pulls of a
// whole library at 30 KB/s, a flood of logins with unknown names from 40 addresses and one of large short links, each
// attacker asking again at once after a refusal, while another process writes to the same disk. It measures the
// honest players' times, /health, the server's memory and the growth of its data folder, and how much of the attack the
// server turned away. docs/performance.md gives the goals.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "base/bytes.h"
#include "base/files.h"
#include "base/json.h"
#include "base/text.h"
#include "load/disk_writer.h"
#include "load/held_connections.h"
#include "load/load_client.h"
#include "load/load_figures.h"
#include "load/mix_player.h"
#include "load/outbox_codes.h"
#include "load/server_process.h"
#include "localserver/http/listener.h"
#include "process_figures.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

constexpr double kAttackSeconds = 60;
constexpr int kPlayers = 20;
/// 127.0.0.2 and on, each holding this many connections: half idle, half trickling a request head.
constexpr int kHoldingAddresses = 8;
constexpr int kHeldPerAddress = 1000;
/// From each of two addresses.
constexpr int kStalledUploadsPerAddress = 4;
constexpr std::size_t kDeclaredUploadBytes = std::size_t{60} << 20;
/// What a stalled upload sends at once, before it slows to a byte every two seconds.
constexpr std::size_t kUploadStartBytes = std::size_t{256} << 10;
/// 127.0.0.20 and on, one connection each: a sync of the largest size the server takes, most of it sent at once and
/// the rest trickling in above the least rate, some 50 s.
constexpr int kTricklingUploadAddresses = 8;
constexpr std::size_t kTricklingUploadBytes = std::size_t{64} << 20;
constexpr std::size_t kTricklingUploadStartBytes = std::size_t{63} << 20;
/// 127.0.1.1 and on, one connection each: a sync of the largest size with the attacker's token, all but its last MiB
/// sent at once, then a byte every two seconds.
constexpr int kStallingSyncAddresses = 50;
constexpr std::size_t kStallingSyncStartBytes = std::size_t{63} << 20;
/// 127.0.2.1 and on, one connection each: a sync whose token nobody was given, its whole body at once, and again as
/// soon as it is answered. The tokens are made up in turn.
constexpr int kStrangerAddresses = 80;
constexpr int kStrangerTokens = 8;
constexpr std::size_t kStrangerBodyBytes = std::size_t{16} << 20;
/// From each of two addresses: `since_version` 0 of the attacker's library, read at 30 KB/s.
constexpr int kSlowPullsPerAddress = 10;
/// The attacker's library, some 6 MB, so that its answer passes what the kernel's buffers hold.
constexpr int kPulledNodes = 3;
constexpr std::size_t kPulledNodeBytes = 2'000'000;
/// The other program on the disk, for as long as the attack and the set-up at most.
constexpr std::uint64_t kDiskWriterBytesPerSecond = std::uint64_t{32} << 20;
constexpr double kDiskWriterMostSeconds = 600;
/// Before the attack, the honest players beside the other program alone, for the times that the disk gives them.
constexpr double kDiskAloneSeconds = 30;
/// Beside the other program, the attack may make the honest players' 99th percentile at most this much longer.
constexpr double kDiskBesideGoal = 1.5;
/// From each of two addresses.
constexpr int kSlowReadersPerAddress = 100;
/// The login flood keeps this many under way, from 127.0.0.30 and on, as many from each address.
constexpr int kFloodLogins = 1000;
constexpr int kLoginAddresses = 40;
constexpr int kLinkThreads = 4;
constexpr int kLinksPerThread = 2;
constexpr std::size_t kLinkTargetBytes = 500'000;
/// Every this many passes of an honest player, its account also syncs 2 MiB and then asks for its whole library.
constexpr int kLargeEvery = 8;
/// The largest picture that the server takes.
constexpr std::size_t kPictureBytes = (std::size_t{8} << 20) - (std::size_t{64} << 10);
/// Before the idle memory is read: the hashing workers give theirs back after 2 s without work.
constexpr auto kRest = std::chrono::seconds(3);
constexpr auto kSampleGap = std::chrono::milliseconds(100);
/// Of the data folder, in samples.
constexpr int kDiskEvery = 10;

constexpr std::array<std::string_view, 2> kUploadSources{"127.0.0.10", "127.0.0.11"};
constexpr std::array<std::string_view, 2> kReaderSources{"127.0.0.12", "127.0.0.13"};
constexpr std::array<std::string_view, 2> kPullSources{"127.0.0.17", "127.0.0.18"};
constexpr std::string_view kLinkSource = "127.0.0.15";
/// Where the attacker makes its account and uploads its picture.
constexpr std::string_view kAttackerSource = "127.0.0.16";

constexpr double kGoalMs = 1000;
/// The goal for memory is idle, what docs/server.md lets the server hold for its clients, and this for the rest, such
/// as the heap's own slack.
constexpr double kMemorySlackMiB = 64;

/// VINTARO_ATTACKS, e.g. "held,logins", runs only the attacks it names, to tell which of them does the harm:
/// held (the idle and trickling connections), uploads (the stalled ones), trickles (the uploads of 64 MiB), stallers
/// (the syncs of 63 MiB that stall), strangers (the bodies with made-up tokens), readers, pulls, logins, links, writer
/// (the other process on the disk). All of them run when it is not set.
bool Attacks(std::string_view name);

/// VINTARO_DISK_WRITER_MIBPS=N has the other program write N MiB a second, 0 as fast as the disk takes it, as a `dd`
/// does; 32 when it is not set.
std::uint64_t DiskWriterBytesPerSecond() {
    const char* wanted = std::getenv("VINTARO_DISK_WRITER_MIBPS");
    return wanted == nullptr
               ? kDiskWriterBytesPerSecond
               : static_cast<std::uint64_t>(std::max<std::int64_t>(ParseInt(wanted).value_or(32), 0)) << 20;
}

bool Attacks(std::string_view name) {
    const char* chosen = std::getenv("VINTARO_ATTACKS");
    if (chosen == nullptr) return true;
    const std::vector<std::string> names = Split(chosen, ",");
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string HoldingSource(int number) {
    return fmt::format("127.0.0.{}", number + 2);
}

std::string TricklingUploadSource(int number) {
    return fmt::format("127.0.0.{}", number + 20);
}

std::string LoginSource(int number) {
    return fmt::format("127.0.0.{}", number + 30);
}

std::string StallingSyncSource(int number) {
    return fmt::format("127.0.1.{}", number + 1);
}

std::string StrangerSource(int number) {
    return fmt::format("127.0.2.{}", number + 1);
}

void RaiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

/// Sends one request and waits for its answer.
LoadAnswer Ask(LoadClient& client, std::string_view source, LoadRequest request) {
    LoadAnswer answer;
    client.SendFrom(std::string(source), std::move(request), [&](LoadAnswer got) { answer = std::move(got); });
    client.Run();
    return answer;
}

/// A verified account of the attacker's, and its access token.
std::optional<std::string> MakeAccount(LoadClient& client, OutboxCodes& outbox, const std::string& name) {
    if (!Ask(client, kAttackerSource, Register(name)).Ok()) return std::nullopt;
    std::optional<std::string> code;
    AwaitCode(client, outbox, name + "@example.org", client.Now(), [&](std::optional<std::string> got) { code = got; });
    client.Run();
    if (!code || !Ask(client, kAttackerSource, Verify(*code)).Ok()) return std::nullopt;
    return TokenIn(Ask(client, kAttackerSource, Login(name, 0)));
}

/// What the server checks of a PNG, its signature and size, followed by noise that no compression shrinks.
std::string LargePicture() {
    using namespace std::string_view_literals;
    std::string png(
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"
        "\0\0\x04\0\0\0\x04\0"sv);
    std::mt19937 random(1);
    while (png.size() < kPictureBytes) png.push_back(static_cast<char>(random()));
    return png;
}

struct Picture {
    std::string path;
    std::size_t bytes = 0;
};

/// Uploads the largest picture that the server takes, then finds the largest of those it lists, as anyone with an
/// account could.
Picture LargestPicture(LoadClient& client, const std::string& token) {
    const LoadAnswer uploaded =
        Ask(client, kAttackerSource,
            Post("/prize-images", Json::Object({{"name", "poster"}, {"data_base64", EncodeBase64(LargePicture())}}),
                 token));
    if (!uploaded.Ok()) fmt::print(stderr, "The large picture was not taken: {}\n", uploaded.status);

    Picture largest;
    const Json listed =
        Json::TryParse(Ask(client, kAttackerSource, {"GET", "/api/v1/prize-images", "", token}).body).value_or(Json());
    if (!listed["items"].IsArray()) return largest;
    for (const Json& image : listed["items"].Items()) {
        if (!image["image_url"].IsString()) continue;
        const std::string& path = image["image_url"].Text();
        const LoadAnswer answer = Ask(client, kAttackerSource, {"GET", path});
        if (answer.Ok() && answer.body.size() > largest.bytes) largest = {path, answer.body.size()};
    }
    return largest;
}

enum class Connection { KeepAlive, Close };

std::string UploadHead(const std::string& token, std::size_t declaredBytes,
                       Connection connection = Connection::KeepAlive) {
    return fmt::format(
        "POST /api/v1/users/me/sync HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer {}\r\n"
        "Content-Type: application/json\r\nContent-Length: {}\r\n{}\r\n",
        token, declaredBytes, connection == Connection::Close ? "Connection: close\r\n" : "");
}

constexpr std::string_view kSyncStart = R"({"since_version": 0, "ops": [)";
constexpr std::string_view kSyncEnd = "]}";

/// A sync of no operations, padded to `bodyBytes`.
std::string PaddedSync(const std::string& token, std::size_t bodyBytes, Connection connection) {
    std::string upload = UploadHead(token, bodyBytes, connection);
    const std::size_t bodyStart = upload.size();
    upload.append(kSyncStart);
    upload.resize(bodyStart + bodyBytes - kSyncEnd.size(), ' ');
    return upload.append(kSyncEnd);
}

/// Shaped as the server's tokens are, and known to it only by chance.
std::string MadeUpToken(int number) {
    std::mt19937_64 random(static_cast<std::uint64_t>(number) + 1);
    std::string token;
    while (token.size() < 43) token += fmt::format("{:016x}", random());
    token.resize(43);
    return token;
}

/// The attacker's library of some 6 MB, so that its whole pull passes the buffers of both kernels; the size of that
/// pull's answer, or nothing when the library was not taken.
std::optional<std::size_t> FillLibrary(LoadClient& client, const std::string& token) {
    Json::ItemList ops;
    for (int node = 0; node < kPulledNodes; ++node) {
        ops.push_back(Json::Object({{"op_id", fmt::format("big{}", node)},
                                    {"kind", "upsert_node"},
                                    {"node_id", fmt::format("big{}", node)},
                                    {"name", fmt::format("big{}", node)},
                                    {"content", std::string(kPulledNodeBytes, 'a' + node)},
                                    {"changed_at", 1}}));
    }
    const Json batch = Json::Object({{"since_version", 0}, {"ops", Json::Array(std::move(ops))}});
    if (!Ask(client, kAttackerSource, Post("/users/me/sync", batch, token)).Ok()) return std::nullopt;
    const LoadAnswer pull =
        Ask(client, kAttackerSource,
            Post("/users/me/sync", Json::Object({{"since_version", 0}, {"ops", Json::Array()}}), token));
    if (!pull.Ok()) return std::nullopt;
    return pull.body.size();
}

std::string PullRequest(const std::string& token) {
    constexpr std::string_view kPull = R"({"since_version": 0, "ops": []})";
    return UploadHead(token, kPull.size()).append(kPull);
}

std::string UploadStart(const std::string& token) {
    std::string start = UploadHead(token, kDeclaredUploadBytes).append(kSyncStart);
    start.resize(start.size() + kUploadStartBytes, ' ');
    return start;
}

/// A sync of no operations, padded to the size it declares.
std::string TricklingUpload(const std::string& token) {
    return PaddedSync(token, kTricklingUploadBytes, Connection::KeepAlive);
}

/// What a sync that stalls sends at once: its head, declaring the largest size, and all but its last MiB.
std::string StallingSync(const std::string& token) {
    std::string start = UploadHead(token, kTricklingUploadBytes).append(kSyncStart);
    start.resize(start.size() + kStallingSyncStartBytes - kSyncStart.size(), ' ');
    return start;
}

/// The server's own sockets to clients from `sources`, read from the kernel (/proc/net/tcp): those open both ways, and
/// those that the server has closed while its client has not, which stay there while what it sent before waits to be
/// read.
struct ServerSockets {
    std::size_t open = 0;
    std::size_t closed = 0;
};

ServerSockets ServerSocketsTo(int port, const std::vector<std::string>& sources) {
    std::vector<in_addr_t> addresses;
    for (const std::string& source : sources) {
        in_addr address{};
        if (inet_pton(AF_INET, source.c_str(), &address) == 1) addresses.push_back(address.s_addr);
    }
    ServerSockets sockets;
    const std::optional<std::string> table = TryReadFile("/proc/net/tcp");
    if (!table) return sockets;
    constexpr unsigned kEstablished = 0x01;
    // FIN_WAIT1, FIN_WAIT2 and CLOSING: the server has closed, its client has not.
    constexpr std::array<unsigned, 3> kClosedByServer{0x04, 0x05, 0x0B};
    for (const std::string& line : Split(*table, "\n")) {
        unsigned localAddress = 0;
        unsigned localPort = 0;
        unsigned remoteAddress = 0;
        unsigned remotePort = 0;
        unsigned state = 0;
        if (std::sscanf(line.c_str(), " %*u: %8X:%4X %8X:%4X %2X", &localAddress, &localPort, &remoteAddress,
                        &remotePort, &state) != 5 ||
            localPort != static_cast<unsigned>(port) ||
            std::find(addresses.begin(), addresses.end(), remoteAddress) == addresses.end()) {
            continue;
        }
        if (state == kEstablished) ++sockets.open;
        if (std::find(kClosedByServer.begin(), kClosedByServer.end(), state) != kClosedByServer.end()) {
            ++sockets.closed;
        }
    }
    return sockets;
}

/// What the files of the folder take on the disk.
std::uint64_t DiskBytes(const std::string& folder) {
    namespace fs = std::filesystem;
    std::uint64_t bytes = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator file(folder, error), end; !error && file != end; file.increment(error)) {
        struct stat status{};
        if (lstat(file->path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            constexpr std::uint64_t kBlockBytes = 512;
            bytes += static_cast<std::uint64_t>(status.st_blocks) * kBlockBytes;
        }
    }
    return bytes;
}

double MiB(std::uint64_t bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

/// The server's own bound on all the memory that grows with clients, as docs/server.md states it, with its shipped
/// figures: this process may open as many files and run on the same cores as the server that it started.
double MemoryBoundMiB() {
    return MiB(localserver::MemoryBound(localserver::ListenerOptions{}));
}

/// The highest figures of the server while the attack lasts.
struct Peaks {
    double residentMiB = 0;
    std::uint64_t diskBytes = 0;
};

void Sample(const ServerProcess& server, const std::atomic<bool>& stop, Peaks& peaks) {
    for (int sample = 0; !stop; ++sample) {
        try {
            peaks.residentMiB = std::max(peaks.residentMiB, server.ResidentMiB());
        } catch (const std::exception&) {
            // Gone: the figures say so.
        }
        if (sample % kDiskEvery == 0) peaks.diskBytes = std::max(peaks.diskBytes, DiskBytes(server.DataFolder()));
        std::this_thread::sleep_for(kSampleGap);
    }
}

/// The answers that a flood got, by status; 0 for none (refused, broken or timed out).
struct Flood {
    std::map<int, std::size_t> statuses;
    std::uint64_t acceptedBytes = 0;

    std::size_t Refused() const {
        std::size_t refused = 0;
        for (const auto& [status, count] : statuses) {
            if (!IsAnswer(status)) refused += count;
        }
        return refused;
    }

    /// A request carried out, or an unknown login turned down as any would be.
    static bool IsAnswer(int status) { return (status >= 200 && status < 300) || status == 401; }
};

/// Sends the requests that `make` makes, `inFlight` at a time, each slot from one of the addresses in turn, until told
/// to stop. A slot asks again as soon as it has its answer, refusals included.
void RunFlood(LoadClient& client, const std::vector<std::string>& sources, int inFlight,
              const std::function<LoadRequest(int)>& make, const std::atomic<bool>& stop, Flood& flood) {
    int next = 0;
    std::function<void(const std::string&)> send = [&](const std::string& source) {
        if (stop) return;
        LoadRequest request = make(next++);
        const std::size_t bytes = request.body.size();
        client.SendFrom(source, std::move(request), [&, bytes](const LoadAnswer& answer) {
            ++flood.statuses[answer.status];
            if (answer.Ok()) flood.acceptedBytes += bytes;
            send(source);
        });
    };
    for (int slot = 0; slot < inFlight; ++slot) send(sources.at(static_cast<std::size_t>(slot) % sources.size()));
    client.Run([&] { return !stop; });
}

std::string Statuses(const Flood& flood) {
    std::string text;
    for (const auto& [status, count] : flood.statuses) text += fmt::format(" {} × {},", count, status);
    if (!text.empty()) text.pop_back();
    return text.empty() ? " none" : text;
}

/// Those that this thread, and the server started from it, may run on.
int Cores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
}

/// VINTARO_SERVER_CORES=N keeps this thread, and so the server that it starts, to the first N of the cores that it
/// may use, and gives the rest, for the attackers and the honest players, which in a deployment are other machines.
/// Nothing when it is not set or leaves no core over: then the benchmark and the server share them all.
std::optional<cpu_set_t> SetServerCoresApart() {
    const char* wanted = std::getenv("VINTARO_SERVER_CORES");
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (wanted == nullptr || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::nullopt;
    const int count = std::atoi(wanted);
    if (count <= 0 || CPU_COUNT(&allowed) <= count) return std::nullopt;
    cpu_set_t server;
    cpu_set_t rest;
    CPU_ZERO(&server);
    CPU_ZERO(&rest);
    int taken = 0;
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &allowed)) CPU_SET(core, taken++ < count ? &server : &rest);
    }
    if (sched_setaffinity(0, sizeof server, &server) != 0) return std::nullopt;
    return rest;
}

/// Where the benchmark's own threads go once the server has started, if apart from it.
std::optional<cpu_set_t> clientCores;

double LoadAverage() {
    double load = 0;
    getloadavg(&load, 1);
    return load;
}

std::string_view Verdict(bool met) {
    return met ? "met" : "MISSED";
}

/// The honest players and /health beside the other program alone.
struct DiskAlone {
    Tally plain;
    Tally health;
};

DiskAlone PlayBesideTheDiskAlone(const ServerProcess& server, OutboxCodes& outbox) {
    const TempDir otherProgram;
    DiskWriter writer(otherProgram.PathOf("written"), DiskWriterBytesPerSecond(), kDiskWriterMostSeconds);
    LoadClient client(server.Address());
    LoadFigures figures;
    DiskAlone alone;
    Level level{client, outbox, figures, server.Address(), client.Now() + kDiskAloneSeconds, kLargeEvery};
    // Players of their own, whose names and addresses the attack's players do not use.
    std::vector<std::unique_ptr<MixPlayer>> players;
    for (int number = 0; number < kPlayers; ++number) {
        players.push_back(std::make_unique<MixPlayer>(level, kPlayers + 1 + number));
        players.back()->Start();
    }
    std::function<void()> askHealth = [&] {
        client.Send(kPlayers, {"GET", "/health"}, [&](const LoadAnswer& answer) {
            alone.health.Add(answer.seconds, answer.Ok(), answer.status);
            if (client.Now() < level.end) client.After(kHealthGapSeconds, askHealth);
        });
    };
    askHealth();
    client.Run();
    writer.Stop();
    alone.plain = figures.Hashing(false);
    return alone;
}

void UnderAttack(benchmark::State& state, const ServerProcess& server) {
    RaiseFileLimit();
    // Reckoned on the server's cores, as the server reckons its own.
    const int cores = Cores();
    const double memoryGoalMiB = MemoryBoundMiB() + kMemorySlackMiB;
    if (clientCores) sched_setaffinity(0, sizeof *clientCores, &*clientCores);
    for ([[maybe_unused]] auto iteration : state) {
        LoadClient setup(server.Address());
        OutboxCodes outbox(server.OutboxFolder());
        const std::optional<std::string> token = MakeAccount(setup, outbox, "mallory");
        if (!token) {
            state.SkipWithError("The attacker's account could not be made");
            return;
        }
        const Picture picture = LargestPicture(setup, *token);
        const std::optional<std::size_t> pullBytes =
            Attacks("pulls") ? FillLibrary(setup, *token) : std::optional<std::size_t>();
        if (Attacks("pulls") && !pullBytes) fmt::print(stderr, "The attacker's library was not taken\n");
        const std::optional<DiskAlone> diskAlone =
            Attacks("writer") ? PlayBesideTheDiskAlone(server, outbox) : std::optional<DiskAlone>();
        std::this_thread::sleep_for(kRest);
        const double idleMiB = server.ResidentMiB();
        server.ForgetPeakResident();
        const std::uint64_t diskBefore = DiskBytes(server.DataFolder());

        HeldConnections held(server.Port());
        for (int address = 0; address < kHoldingAddresses && Attacks("held"); ++address) {
            held.Add(Hold::Idle, HoldingSource(address), kHeldPerAddress / 2);
            held.Add(Hold::TricklingHead, HoldingSource(address), kHeldPerAddress / 2);
        }
        if (Attacks("uploads")) {
            for (const std::string_view source : kUploadSources) {
                held.Add(Hold::StalledUpload, std::string(source), kStalledUploadsPerAddress, UploadStart(*token));
            }
        }
        if (Attacks("trickles")) {
            const auto upload = std::make_shared<const std::string>(TricklingUpload(*token));
            const std::size_t atOnce = upload->size() - (kTricklingUploadBytes - kTricklingUploadStartBytes);
            for (int address = 0; address < kTricklingUploadAddresses; ++address) {
                held.Add(Hold::TricklingUpload, TricklingUploadSource(address), 1, upload, atOnce);
            }
        }
        if (Attacks("stallers")) {
            const auto start = std::make_shared<const std::string>(StallingSync(*token));
            for (int address = 0; address < kStallingSyncAddresses; ++address) {
                held.Add(Hold::StalledSync, StallingSyncSource(address), 1, start);
            }
        }
        if (Attacks("strangers")) {
            std::vector<std::shared_ptr<const std::string>> uploads;
            for (int number = 0; number < kStrangerTokens; ++number) {
                uploads.push_back(std::make_shared<const std::string>(
                    PaddedSync(MadeUpToken(number), kStrangerBodyBytes, Connection::Close)));
            }
            for (int address = 0; address < kStrangerAddresses; ++address) {
                held.Add(Hold::WholeUpload, StrangerSource(address), 1, uploads.at(address % kStrangerTokens));
            }
        }
        std::vector<std::string> pullSources;
        if (pullBytes) {
            for (const std::string_view source : kPullSources) {
                pullSources.emplace_back(source);
                held.Add(Hold::SlowPull, std::string(source), kSlowPullsPerAddress, PullRequest(*token));
            }
        }
        if (!picture.path.empty() && Attacks("readers")) {
            for (const std::string_view source : kReaderSources) {
                held.Add(Hold::SlowReader, std::string(source), kSlowReadersPerAddress,
                         fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", picture.path));
            }
        }
        std::vector<std::string> loginSources;
        for (int address = 0; address < kLoginAddresses; ++address) loginSources.push_back(LoginSource(address));
        const std::vector<std::string> linkSources{std::string(kLinkSource)};
        // Made here, since libcurl may not be set up on several threads at once.
        LoadClient loginClient(server.Address());
        std::vector<std::unique_ptr<LoadClient>> linkClients;
        for (int thread = 0; thread < kLinkThreads; ++thread) {
            linkClients.push_back(std::make_unique<LoadClient>(server.Address()));
        }
        LoadClient client(server.Address());
        const TempDir otherProgram;
        std::optional<DiskWriter> writer;
        if (Attacks("writer")) {
            writer.emplace(otherProgram.PathOf("written"), DiskWriterBytesPerSecond(), kDiskWriterMostSeconds);
        }

        std::atomic<bool> stop{false};
        Peaks peaks{idleMiB, diskBefore};
        Flood logins;
        std::array<Flood, kLinkThreads> links;
        std::vector<std::thread> attackers;
        attackers.emplace_back([&] { held.Run(stop); });
        attackers.emplace_back([&] {
            RunFlood(
                loginClient, loginSources, Attacks("logins") ? kFloodLogins : 0,
                [](int number) { return Login(fmt::format("stranger{}", number), number); }, stop, logins);
        });
        for (int thread = 0; thread < kLinkThreads; ++thread) {
            attackers.emplace_back([&, thread] {
                RunFlood(
                    *linkClients.at(thread), linkSources, Attacks("links") ? kLinksPerThread : 0,
                    [thread](int number) {
                        std::string target = fmt::format("https://links.example.org/{}/{}/", thread, number);
                        target.resize(kLinkTargetBytes, 'a');
                        return Post("/url-shorts", Json::Object({{"target", target}}));
                    },
                    stop, links.at(thread));
            });
        }
        std::thread sampler([&] { Sample(server, stop, peaks); });

        LoadFigures figures;
        Tally health;
        const double serverCpu = server.CpuSeconds();
        const double loadCpu = OwnCpuSeconds();
        const double start = client.Now();
        Level level{client, outbox, figures, server.Address(), start + kAttackSeconds, kLargeEvery};
        std::vector<std::unique_ptr<MixPlayer>> players;
        for (int number = 0; number < kPlayers; ++number) {
            players.push_back(std::make_unique<MixPlayer>(level, number));
            players.back()->Start();
        }
        std::function<void()> askHealth = [&] {
            client.Send(kPlayers, {"GET", "/health"}, [&](const LoadAnswer& answer) {
                health.Add(answer.seconds, answer.Ok(), answer.status);
                if (client.Now() < level.end) client.After(kHealthGapSeconds, askHealth);
            });
        };
        askHealth();
        client.Run();
        const double seconds = client.Now() - start;
        const double serverCores = (server.CpuSeconds() - serverCpu) / seconds;
        const double loadCores = (OwnCpuSeconds() - loadCpu) / seconds;
        const double loadAverage = LoadAverage();
        // Before the slow pulls are closed on this side.
        const ServerSockets pullSockets = ServerSocketsTo(server.Port(), pullSources);
        const std::uint64_t writtenBytes = writer ? writer->Stop() : 0;
        stop = true;
        for (std::thread& attacker : attackers) attacker.join();
        sampler.join();
        peaks.diskBytes = std::max(peaks.diskBytes, DiskBytes(server.DataFolder()));
        // The kernel's own peak, since the last was forgotten, catches what falls between the samples.
        peaks.residentMiB = std::max(peaks.residentMiB, server.PeakResidentMiB());

        Flood allLinks;
        for (const Flood& flood : links) {
            for (const auto& [status, count] : flood.statuses) allLinks.statuses[status] += count;
            allLinks.acceptedBytes += flood.acceptedBytes;
        }
        const Tally plain = figures.Hashing(false);
        const Tally& largeSyncs = figures.Of(RequestKind::LargeSync);
        const Tally& pulls = figures.Of(RequestKind::LibraryPull);
        const double diskGrowthMiB = MiB(peaks.diskBytes - std::min(peaks.diskBytes, diskBefore));
        state.SetIterationTime(seconds);
        state.counters["plain_p50_ms"] = plain.PercentileMs(50);
        state.counters["plain_p99_ms"] = plain.PercentileMs(99);
        state.counters["plain_max_ms"] = plain.PercentileMs(100);
        state.counters["plain_failed"] = static_cast<double>(plain.Failed());
        state.counters["large_sync_p99_ms"] = largeSyncs.PercentileMs(99);
        state.counters["large_sync_failed"] = static_cast<double>(largeSyncs.Failed());
        state.counters["pull_p99_ms"] = pulls.PercentileMs(99);
        state.counters["pull_failed"] = static_cast<double>(pulls.Failed());
        state.counters["hashing_p99_ms"] = figures.Hashing(true).PercentileMs(99);
        state.counters["hashing_failed"] = static_cast<double>(figures.Hashing(true).Failed());
        state.counters["health_worst_ms"] = health.PercentileMs(100);
        state.counters["health_failed"] = static_cast<double>(health.Failed());
        state.counters["idle_MiB"] = idleMiB;
        state.counters["peak_MiB"] = peaks.residentMiB;
        state.counters["memory_goal_MiB"] = memoryGoalMiB;
        state.counters["disk_growth_MiB"] = diskGrowthMiB;
        state.counters["logins_refused"] = static_cast<double>(logins.Refused());
        state.counters["links_refused"] = static_cast<double>(allLinks.Refused());
        const HoldFigures& pulled = held.Of(Hold::SlowPull);
        state.counters["pulls_whole"] = static_cast<double>(pulled.answers.contains(200) ? pulled.answers.at(200) : 0);
        state.counters["pulls_cut"] = static_cast<double>(pulled.cut);
        state.counters["pulls_closed_at_end"] = static_cast<double>(pullSockets.closed);
        state.counters["other_writes_MiB"] = MiB(writtenBytes);
        const double besideRatio = diskAlone && diskAlone->plain.PercentileMs(99) > 0
                                       ? plain.PercentileMs(99) / diskAlone->plain.PercentileMs(99)
                                       : 0;
        if (diskAlone) {
            state.counters["disk_alone_plain_p99_ms"] = diskAlone->plain.PercentileMs(99);
            state.counters["disk_alone_health_worst_ms"] = diskAlone->health.PercentileMs(100);
            state.counters["disk_beside_ratio"] = besideRatio;
        }
        state.counters["server_cores"] = serverCores;
        state.counters["load_cores"] = loadCores;
        state.counters["load_average"] = loadAverage;

        figures.Print(stderr, fmt::format("Server/under_attack, the {} honest players:", kPlayers));
        fmt::print(stderr, "  {:<24}{:>9}{:>8}{:>10.0f}{:>10.0f}{:>10.0f}\n", "/health", health.Count(),
                   health.Failed(), health.PercentileMs(50), health.PercentileMs(99), health.PercentileMs(100));
        fmt::print(stderr, "The attack, over {:.0f} s ({} cores{}, load average {:.1f}):\n", seconds, cores,
                   clientCores ? fmt::format(", the benchmark on {} others", CPU_COUNT(&*clientCores)) : "",
                   loadAverage);
        held.Print(stderr);
        fmt::print(stderr, "  the slow readers read {} of {} ({:.1f} MiB)\n", picture.path, picture.bytes,
                   MiB(picture.bytes));
        if (pullBytes) {
            fmt::print(
                stderr,
                "  the slow pulls read answers of {:.1f} MB at 30 KB/s: {} whole, {} cut, {} reading at the end; "
                "the server had closed {} of their connections then that they had not, and held {}\n",
                static_cast<double>(*pullBytes) / 1e6, state.counters["pulls_whole"].value, pulled.cut,
                pulled.openAtEnd, pullSockets.closed, pullSockets.open);
        }
        if (writer) {
            fmt::print(stderr, "  the other process wrote {:.0f} MiB to the same disk ({:.0f} MiB/s)\n",
                       MiB(writtenBytes), MiB(writtenBytes) / seconds);
        }
        if (diskAlone) {
            fmt::print(stderr,
                       "Beside the other process alone, for {:.0f} s before the attack: plain requests {} answered, {} "
                       "failed, 50th and 99th percentile {:.0f} and {:.0f} ms, longest {:.0f} ms; /health at worst "
                       "{:.0f} ms\n",
                       kDiskAloneSeconds, diskAlone->plain.Count(), diskAlone->plain.Failed(),
                       diskAlone->plain.PercentileMs(50), diskAlone->plain.PercentileMs(99),
                       diskAlone->plain.PercentileMs(100), diskAlone->health.PercentileMs(100));
            fmt::print(stderr,
                       "Goal: the plain requests' 99th percentile beside it within {:.1f}× of that alone {} "
                       "({:.2f}×)\n",
                       kDiskBesideGoal, Verdict(besideRatio <= kDiskBesideGoal), besideRatio);
        }
        fmt::print(stderr, "  logins of unknown names: answers{}\n", Statuses(logins));
        fmt::print(stderr, "  short links of {} KB: answers{}; {:.0f} MiB taken\n", kLinkTargetBytes / 1000,
                   Statuses(allLinks), MiB(allLinks.acceptedBytes));
        fmt::print(stderr,
                   "  server: {:.0f} MiB resident when idle, {:.0f} MiB at most; data folder grew {:.0f} MiB; "
                   "{:.2f} cores, the benchmark {:.2f}\n",
                   idleMiB, peaks.residentMiB, diskGrowthMiB, serverCores, loadCores);
        fmt::print(stderr,
                   "Goals: plain requests' 99th percentile under 1 s {}, none failed {}; /health under 1 s {}; "
                   "memory within {:.0f} MiB of idle {}\n",
                   Verdict(plain.PercentileMs(99) < kGoalMs), Verdict(plain.Failed() == 0),
                   Verdict(health.PercentileMs(100) < kGoalMs && health.Failed() == 0), memoryGoalMiB,
                   Verdict(peaks.residentMiB - idleMiB <= memoryGoalMiB));
        std::fflush(stderr);
    }
}
void UnderAttackApart(benchmark::State& state) {
    clientCores = SetServerCoresApart();
    WithServer(state, UnderAttack);
}
BENCHMARK(UnderAttackApart)->Name("Server/under_attack")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vintaro::test

// The server's shipped figures, each read from the one place in the code that sets it, held against what
// docs/server.md tells an operator, and against one another where their order matters. Most other tests set figures
// of their own, so these are the ones that see a shipped figure change.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/files.h"
#include "base/text.h"
#include "localserver/accounts/known_devices.h"
#include "localserver/accounts/login_attempts.h"
#include "localserver/accounts/mail.h"
#include "localserver/accounts/sessions.h"
#include "localserver/accounts/sync_bounds.h"
#include "localserver/http/body_spool.h"
#include "localserver/http/lane_workers.h"
#include "localserver/http/limit_log.h"
#include "localserver/http/listener.h"
#include "localserver/http/message.h"
#include "localserver/http/request_head.h"
#include "localserver/local_server.h"
#include "localserver/storage/allowances.h"
#include "localserver/tournaments/prize_bounds.h"
#include "support/log_capture.h"
#include "support/test_server.h"

namespace vintaro::localserver {
namespace {

using testing::HasSubstr;

std::string Manual() {
    return ReadFile(JoinPath(VINTARO_SOURCE_FOLDER, "docs/server.md"));
}

/// The text below a "## " or "### " heading up to the next heading, its lines joined by spaces, so that a phrase may
/// be looked for across the manual's line breaks.
std::string Section(std::string_view heading) {
    std::string text;
    bool inside = false;
    for (const std::string& line : Split(Manual(), "\n")) {
        if (line.starts_with("#")) {
            inside = Trim(line.substr(line.find(' ') + 1)) == heading;
            continue;
        }
        if (inside) text += Trim(line) + " ";
    }
    return text;
}

/// The rows of a section's first table by their first cell, with the cells that follow it. The bars at a row's ends
/// are its border, and no cell holds a bar of its own.
std::map<std::string, std::vector<std::string>> Table(std::string_view heading) {
    std::map<std::string, std::vector<std::string>> rows;
    bool inside = false;
    bool seen = false;
    for (const std::string& line : Split(Manual(), "\n")) {
        if (line.starts_with("#")) {
            if (seen) break;
            inside = Trim(line.substr(line.find(' ') + 1)) == heading;
            continue;
        }
        const std::string row = Trim(line);
        if (!inside) continue;
        if (!row.starts_with("|")) {
            if (seen) break;
            continue;
        }
        std::vector<std::string> cells;
        for (const std::string& cell : Split(row.substr(1, row.size() - (row.ends_with("|") ? 2 : 1)), "|")) {
            cells.push_back(Trim(cell));
        }
        // The header row, then the row of dashes under it.
        if (!seen || cells.front().starts_with("---")) {
            seen = true;
            continue;
        }
        std::string name = cells.front();
        cells.erase(cells.begin());
        EXPECT_TRUE(rows.emplace(std::move(name), std::move(cells)).second) << "two rows named " << row;
    }
    return rows;
}

/// The second cell of the row named `name`, or a failure.
std::string Cell(const std::map<std::string, std::vector<std::string>>& table, const std::string& name) {
    const auto row = table.find(name);
    if (row == table.end() || row->second.empty()) {
        ADD_FAILURE() << "no row " << name;
        return {};
    }
    return row->second.front();
}

std::string Seconds(std::chrono::milliseconds time) {
    return fmt::format("{:g} s", std::chrono::duration<double>(time).count());
}

std::string Kib(std::size_t bytes) {
    return fmt::format("{:g} KiB", static_cast<double>(bytes) / 1024);
}

std::string Mib(std::size_t bytes) {
    return fmt::format("{:g} MiB", static_cast<double>(bytes) / (1 << 20));
}

std::string Gib(std::size_t bytes) {
    return fmt::format("{:g} GiB", static_cast<double>(bytes) / (std::size_t{1} << 30));
}

/// As the manual writes the size of a body: in KiB below a MiB, else in MiB to a tenth.
std::string Size(std::size_t bytes) {
    if (bytes < (std::size_t{1} << 20)) return Kib(bytes);
    const double tenths = std::round(static_cast<double>(bytes) / (1 << 20) * 10);
    return fmt::format("{:g} MiB", tenths / 10);
}

/// As the manual writes a count: thousands apart with commas.
std::string Count(std::size_t count) {
    std::string digits = std::to_string(count);
    if (count < 1'000) return digits;
    for (std::size_t at = digits.size() - 3; at > 0; at = at >= 3 ? at - 3 : 0) digits.insert(at, ",");
    return digits;
}

/// How the manual names a span of refill or of counting.
std::string Span(UnixMs span) {
    if (span == kMsPerMinute) return "a minute";
    if (span == kMsPerHour) return "an hour";
    if (span == kMsPerDay) return "a day";
    if (span % kMsPerDay == 0) return fmt::format("{} days", span / kMsPerDay);
    if (span % kMsPerMinute == 0) return fmt::format("{} minutes", span / kMsPerMinute);
    return fmt::format("{} ms", span);
}

/// The quoted texts in `text` from `from` on, up to the first of `ends` outside quotes.
std::vector<std::string> Literals(std::string_view text, std::size_t from, std::string_view ends) {
    std::vector<std::string> literals;
    for (std::size_t at = from; at < text.size() && !Contains(ends, text.substr(at, 1)); ++at) {
        if (text[at] != '"') continue;
        const std::size_t end = text.find('"', at + 1);
        if (end == std::string_view::npos) break;
        literals.emplace_back(text.substr(at + 1, end - at - 1));
        at = end;
    }
    return literals;
}

bool IsWordCharacter(char character) {
    return IsLetterOrDigit(static_cast<unsigned char>(character)) || character == '_';
}

/// Every limit name that the server's code hands to its limit log, in the ways it names them: a quoted text in a call
/// of a `Note…` function, the first text of an `Allowance` constant, or one given to a `limit` or a `k…Limit`.
std::set<std::string> LimitNamesInCode() {
    std::set<std::string> names;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(JoinPath(VINTARO_SOURCE_FOLDER, "src/localserver"))) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        const std::string text = ReadFile(entry.path().string());
        const auto add = [&](const std::vector<std::string>& found) { names.insert(found.begin(), found.end()); };
        for (std::size_t at = text.find("Note"); at != std::string::npos; at = text.find("Note", at + 1)) {
            std::size_t end = at + 4;
            while (end < text.size() && IsWordCharacter(text[end])) ++end;
            if (end < text.size() && text[end] == '(') add(Literals(text, end, ");"));
        }
        for (std::size_t at = text.find("Allowance k"); at != std::string::npos;
             at = text.find("Allowance k", at + 1)) {
            const std::vector<std::string> found = Literals(text, at, ",;");
            if (!found.empty()) names.insert(found.front());
        }
        for (std::size_t at = text.find("limit = \""); at != std::string::npos; at = text.find("limit = \"", at + 1)) {
            add(Literals(text, at, ";"));
        }
        for (std::size_t at = text.find("Limit = \""); at != std::string::npos; at = text.find("Limit = \"", at + 1)) {
            if (at > 0 && IsWordCharacter(text[at - 1])) add(Literals(text, at, ";"));
        }
    }
    return names;
}

TEST(ShippedFigures, TheListenersAreThoseOfTheManual) {
    const ListenerOptions shipped;
    const ReceiveTimes& times = shipped.receiveTimes;
    const auto limits = Table("Limits");

    EXPECT_THAT(Cell(limits, "connections"), HasSubstr(fmt::format("{} in all", shipped.maxConnections)));
    EXPECT_THAT(Cell(limits, "connections"),
                HasSubstr(fmt::format("{} from one client", shipped.maxConnectionsPerClient)));
    EXPECT_THAT(Cell(limits, "idle"), HasSubstr(fmt::format("nothing passes for {} is closed",
                                                            Seconds(std::chrono::seconds(shipped.idleSeconds)))));
    EXPECT_THAT(Cell(limits, "head"),
                HasSubstr(fmt::format("within {} of the connection's first bytes, or from {} after its start",
                                      Seconds(times.head), Seconds(kFirstBytesPatience))));
    EXPECT_THAT(Cell(limits, "body"),
                HasSubstr(fmt::format("at {}/s since the head", Kib(times.minBodyBytesPerSecond))));
    EXPECT_THAT(Cell(limits, "body"),
                HasSubstr(fmt::format("falling behind that by {} at most", Seconds(times.bodyGrace))));
    // The one figure of memory, for the connections that the manual names and eight hashing workers; what one
    // connection adds to it is read from the figure itself.
    ListenerOptions one = shipped;
    one.maxConnections = 1;
    one.slowWorkers = 8;
    ListenerOptions two = one;
    two.maxConnections = 2;
    const std::size_t perConnection = MemoryBound(two) - MemoryBound(one);
    const std::size_t all = MemoryBound(one) + (shipped.maxConnections - 1) * perConnection;
    EXPECT_THAT(Cell(limits, "memory"),
                HasSubstr(fmt::format("all that grows with clients holds {} MiB at most: {} for each connection (its "
                                      "head and buffer; {} for {})",
                                      Count(all >> 20), Kib(perConnection), Gib(shipped.maxConnections * perConnection),
                                      shipped.maxConnections)));
    EXPECT_THAT(Cell(limits, "memory"),
                HasSubstr(fmt::format("{} for bodies on their way to the disk", Mib(BodySpool::kQueuedBytes))));
    EXPECT_THAT(Cell(limits, "bodies on disk"),
                HasSubstr(fmt::format("While {} of one body, or {} of all, waits to be written ({} once the body has "
                                      "written {}), the server reads no more of it",
                                      Mib(BodySpool::kQueuedBytesPerBody), Mib(BodySpool::kQueuedBytes),
                                      Mib(BodySpool::kQueuedBytes / 4), Mib(WriteBehind::kWindow))));
    EXPECT_THAT(Cell(limits, "bodies on disk"),
                HasSubstr(fmt::format("{} at most under way", Mib(WriteBehind::kWindow))));
    EXPECT_THAT(
        Cell(limits, "bodies on disk"),
        HasSubstr(fmt::format("Past {} written and not yet on the disk, only bodies that have written less than "
                              "{} go on, up to {}",
                              Mib(SpoolWriter::kUnsettledBytes), Mib(WriteBehind::kWindow),
                              Mib(SpoolWriter::kSmallUnsettledBytes))));
    EXPECT_THAT(Cell(limits, "memory"),
                HasSubstr(fmt::format("the {} that each password-hashing worker keeps ({} for eight)",
                                      Mib(shipped.slowWorkerBytes), Mib(8 * shipped.slowWorkerBytes))));
    EXPECT_THAT(Cell(limits, "memory"),
                HasSubstr(fmt::format(
                    "and {0} for bodies and answers. Of those {0} one client holds {1} at most: a body "
                    "of up to {2} from its first byte",
                    Mib(shipped.memoryBytes), Mib(shipped.memoryBytesPerClient), Kib(shipped.smallBodyBytes))));
    EXPECT_THAT(Cell(limits, "memory"),
                HasSubstr(fmt::format("and an answer of up to {0}, or one that finds no room on disk, from the moment "
                                      "it is made until it has left",
                                      Kib(shipped.smallBodyBytes))));
    EXPECT_THAT(Cell(limits, "memory"),
                HasSubstr(fmt::format("An answer past {}, once made, waits in a file of its own",
                                      Kib(shipped.smallBodyBytes))));
    EXPECT_THAT(Cell(limits, "memory"),
                HasSubstr(fmt::format("these files hold {} at most together, {} for one client",
                                      Gib(shipped.answerSpoolBytes), Mib(shipped.answerSpoolBytesPerClient))));
    EXPECT_THAT(Cell(limits, "bodies on disk"),
                HasSubstr(fmt::format("a body past {} waits in a file of its own", Kib(shipped.smallBodyBytes))));
    EXPECT_THAT(Cell(limits, "bodies on disk"),
                HasSubstr(fmt::format("These files hold {} at most together, {} for one client",
                                      Gib(shipped.spoolBytes), Mib(shipped.spoolBytesPerClient))));
    EXPECT_THAT(Cell(limits, "bodies on disk"),
                HasSubstr(fmt::format("the bodies of requests that need no account hold {} at most, {} for one client",
                                      Gib(shipped.strangersSpoolBytes), Mib(shipped.spoolBytesPerClient))));
    EXPECT_THAT(Cell(limits, "request line and header lines"),
                HasSubstr(fmt::format("{} in all", Kib(kConnectionMemoryBytes))));
    EXPECT_THAT(Cell(limits, "header lines"), HasSubstr(fmt::format("{}, and {} with the request line, or 431",
                                                                    kMaxHeaderLines, Kib(kMaxHeaderBytes))));
    EXPECT_THAT(Cell(limits, "address"),
                HasSubstr(fmt::format("{} (414 with advice for a long share link), its path {} "
                                      "bytes (414)",
                                      Kib(kMaxTargetBytes), kMaxPathBytes)));
    // A head of the most lines and bytes fits the memory of its connection.
    EXPECT_LT(kMaxHeaderBytes, kConnectionMemoryBytes);
    EXPECT_THAT(Cell(limits, "password hashes"),
                HasSubstr(fmt::format("each in {} that its worker keeps", Mib(shipped.slowWorkerBytes))));
    EXPECT_THAT(Cell(limits, "password hashes"),
                HasSubstr(fmt::format("{} from one client at most (429)", shipped.maxSlowWaitingPerClient)));
    EXPECT_THAT(Section("Conventions"), HasSubstr(fmt::format("sync {}", Size(kMaxBodyBytes))));
    EXPECT_THAT(Section("Limits"), HasSubstr("at most once a minute for each pair"));
    EXPECT_EQ(LimitLog::kQuietTime, std::chrono::minutes(1));
}

/// The listener's figures that are not options, each where the manual names it, and by what it does where a test can
/// see that without waiting.
TEST(ShippedFigures, TheListenersOwnFiguresAreThoseOfTheManual) {
    // What the process may open, less the descriptors that the listener keeps for itself.
    constexpr std::uint64_t kOpenFiles = 20'000;
    const std::uint64_t kept = kOpenFiles - ConnectionBound(100'000, kOpenFiles);
    EXPECT_EQ(ConnectionBound(16384, std::uint64_t{1} << 20), 16384U);
    EXPECT_EQ(ConnectionBound(100'000, 100), 50U) << "half of a limit too low to keep them";
    const auto log = Table("Limits in the log");
    ASSERT_TRUE(log.contains("`connections in all`"));
    EXPECT_THAT(log.at("`connections in all`").back(), HasSubstr(fmt::format("keeping {} for itself", kept)));

    EXPECT_THAT(Section("Limits"), HasSubstr(fmt::format("(nice {} above the server's own)", kSlowLaneNiceness)));
    EXPECT_THAT(Cell(Table("Limits"), "password hashes"),
                HasSubstr(fmt::format("until it has had nothing to do for {}",
                                      Seconds(std::chrono::milliseconds(LaneWorkers::kRestAfter)))));
    const std::string drain =
        kMaxDrainTime == std::chrono::seconds(1) ? "a second" : Seconds(std::chrono::milliseconds(kMaxDrainTime));
    EXPECT_THAT(Section("The bundled server"),
                HasSubstr(fmt::format("finishes and answers the requests it has begun within {}", drain)));
}

/// Bodies that wait on disk leave half the free-disk floor to what the server stores: one that would take the disk
/// below it is refused as it arrives, and one that leaves it is taken, though the disk is below the floor itself.
TEST(ShippedFigures, BodiesOnDiskLeaveHalfTheFloorFree) {
    EXPECT_THAT(Section("Room on the disk"),
                HasSubstr("Bodies and answers waiting in `bodies/` never take the disk below half the floor"));
    test::TestServer server;
    const LocalServerOptions shipped;
    // A login, which stores nothing new and so is answered below the floor, with a body that waits on disk.
    const std::string body =
        Json::Object({{"login", std::string(40 << 10, 'x')}, {"password", "p"}, {"device_id", "d"}}).Dump();
    const auto login = [&] {
        return server.SendText("POST", "/api/v1/auth/login", body, "Content-Type: application/json\r\n");
    };
    server.SetFreeDisk(shipped.minFreeDisk / 2 + (1 << 20));
    const test::ServerAnswer taken = login();
    EXPECT_TRUE(taken.status != 0 && taken.status != 507) << taken.status << " " << taken.body;
    server.SetFreeDisk(shipped.minFreeDisk / 2);
    const test::ServerAnswer refused = login();
    EXPECT_EQ(refused.status, 507);
    EXPECT_EQ(refused.json["detail"].Text(), kNoRoomDetail);
}

TEST(ShippedFigures, TheListenersKeepTheirOrder) {
    const ListenerOptions shipped;
    const ReceiveTimes& times = shipped.receiveTimes;
    const std::chrono::seconds idle(shipped.idleSeconds);
    // A client that stalls gets its 408 from the receive watch before the library closes its connection unanswered.
    EXPECT_LT(times.head, idle) << "a head that never comes";
    EXPECT_LT(kFirstBytesPatience, times.head) << "a client that waits before it sends its head";
    EXPECT_LT(times.bodyGrace, idle) << "a body that stalls";
    EXPECT_GT(times.minBodyBytesPerSecond, 0U);
    // One client's share takes the largest body that any route takes, and leaves the others most of the total.
    EXPECT_GE(shipped.memoryBytesPerClient, kMaxBodyBytes);
    EXPECT_LE(4 * shipped.memoryBytesPerClient, shipped.memoryBytes);
    EXPECT_LT(shipped.smallBodyBytes, shipped.memoryBytesPerClient);
    // On disk too, and fifty clients' stalled uploads at their largest leave room for another player's.
    EXPECT_GE(shipped.spoolBytesPerClient, kMaxBodyBytes);
    EXPECT_GE(shipped.spoolBytes, 51 * shipped.spoolBytesPerClient);
    // One client's share of the disk for answers takes a full library whose every byte is escaped as six, and the
    // JSON around its nodes; sixteen such fit in all.
    EXPECT_GE(shipped.answerSpoolBytesPerClient, 6 * static_cast<std::size_t>(kMaxLibraryBytes) + (8 << 20));
    EXPECT_GE(shipped.answerSpoolBytes, 16 * shipped.answerSpoolBytesPerClient);
    EXPECT_LT(shipped.maxConnectionsPerClient, shipped.maxConnections);
    EXPECT_GE(shipped.maxSlowWaitingPerClient, 1U);
}

TEST(ShippedFigures, TheBodiesOfTheRoutesAreThoseOfTheManual) {
    const test::TestServer server;
    const auto most = [&](std::string_view method, std::string_view path) {
        return Size(server.Direct().TraitsOf(method, fmt::format("/api/v1{}", path)).maxBodyBytes);
    };
    EXPECT_THAT(Section("Conventions"),
                HasSubstr(fmt::format("A body may have {}; `POST /url-shorts` takes {}, a picture upload {}, a manual "
                                      "competition {} and sync {}.",
                                      most("PUT", "/anonymous/me/score"), most("POST", "/url-shorts"),
                                      most("POST", "/prize-images"), most("POST", "/tournaments/7/competitions"),
                                      most("POST", "/users/me/sync"))));
}

/// The nodes of a sync's answer gathered in one turn at the database, told by the turns that a pull of the whole
/// library takes: the session's, the answer's head's, and one for each page of nodes, where a page that comes back full
/// asks for one more.
TEST(ShippedFigures, ASyncGathersItsAnswerInTurnsOfTheManualsNodes) {
    const std::string sync = Section("Sync");
    constexpr std::string_view kBefore = "the answer is gathered ";
    const std::size_t at = sync.find(kBefore);
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = at + kBefore.size();
    const std::optional<std::int64_t> perTurn = ParseInt64(sync.substr(from, sync.find(' ', from) - from));
    ASSERT_TRUE(perTurn && *perTurn > 1);
    EXPECT_THAT(sync, HasSubstr(fmt::format("{}{} nodes to a turn", kBefore, *perTurn)));

    const test::TestServer server;
    server.CreateAccount("ann");
    const std::string token = server.LogIn("ann", "phone").accessToken;
    int stored = 0;
    const auto store = [&](std::int64_t nodes) {
        Json::ItemList ops;
        for (; nodes > 0; --nodes, ++stored) {
            ops.push_back(Json::Object({{"op_id", fmt::format("o{}", stored)},
                                        {"kind", "upsert_node"},
                                        {"node_id", fmt::format("n{}", stored)},
                                        {"name", "game"},
                                        {"content", "x"},
                                        {"changed_at", 1}}));
        }
        const Json body = Json::Object({{"since_version", 0}, {"ops", Json::Array(std::move(ops))}});
        ASSERT_TRUE(server.Send("POST", "/users/me/sync", body, token).Ok());
    };
    const auto pagesOfAPull = [&] {
        int turns = 0;
        Request request{.method = "POST",
                        .path = "/api/v1/users/me/sync",
                        .authorization = "Bearer " + token,
                        .contentType = "application/json",
                        .clientAddress = "10.0.0.1",
                        .body = R"({"since_version":0,"ops":[]})",
                        .clientGone = [&] { return ++turns < 0; }};
        request.target = request.path;
        EXPECT_EQ(server.Direct().Handle(request).status, Status::Ok);
        return turns - 2;
    };
    store(*perTurn - 1);
    EXPECT_EQ(pagesOfAPull(), 1) << "a library of one node fewer";
    store(1);
    EXPECT_EQ(pagesOfAPull(), 2) << "a library of as many nodes";
}

TEST(ShippedFigures, TheLoginAttemptsAreThoseOfTheManual) {
    using Attempts = LoginAttempts;
    const std::string accounts = Section("Accounts");
    const std::string window = Span(Attempts::kWindow);
    EXPECT_THAT(accounts, HasSubstr(fmt::format("After {} failed logins to one account from one address within {}, "
                                                "that address gets 429 `Too many attempts` for that account for {}",
                                                Attempts::kMaxFailures, window, window)));
    EXPECT_THAT(accounts,
                HasSubstr(fmt::format("An address with {} failures within {}", Attempts::kMaxAddressFailures, window)));
    EXPECT_THAT(accounts, HasSubstr(fmt::format("one with {} successes on one account within {}",
                                                Attempts::kMaxSuccesses, window)));
    // Bars on one account come before the bar on every account from that address.
    EXPECT_LT(Attempts::kMaxFailures, Attempts::kMaxAddressFailures);
}

TEST(ShippedFigures, TheBoundsOfAnAccountAreThoseOfTheManual) {
    const auto store = Table("What clients may store");
    EXPECT_THAT(Cell(store, "an account's library"), HasSubstr(fmt::format("{} of ids", Mib(kMaxLibraryBytes))));
    EXPECT_THAT(Cell(store, "an account's uploaded prize pictures"),
                HasSubstr(fmt::format("{}, four of the largest", Mib(kMaxPictureBytesPerAccount))));
    EXPECT_EQ(kMaxPictureBytesPerAccount / kMaxImageBytes, 4);
    EXPECT_THAT(Cell(store, "an account's operation ids"),
                HasSubstr(fmt::format("the latest {} (forty full batches)", Count(kKeptOpIds))));
    EXPECT_THAT(Cell(store, "an account's operation ids"),
                HasSubstr(fmt::format("forgotten {} at a time", Count(kForgetAtOnce))));
    EXPECT_THAT(Cell(store, "one sync"),
                HasSubstr(fmt::format("{} operations (413 `Too many operations`), and {} JSON values",
                                      Count(kMaxOpsPerRequest), Count(kMaxValuesPerRequest))));
    EXPECT_THAT(Section("Sync"),
                HasSubstr(fmt::format("More than {} operations are refused", Count(kMaxOpsPerRequest))));

    const auto tournaments = Table("Tournaments");
    const auto upload = tournaments.find("`POST /prize-images`");
    ASSERT_NE(upload, tournaments.end());
    EXPECT_THAT(upload->second.back(),
                HasSubstr(fmt::format("a PNG of at most {} and {} pixels a side; {} in all for one account",
                                      Mib(kMaxImageBytes), kMaxImageSide, Mib(kMaxPictureBytesPerAccount))));

    const std::string accounts = Section("Accounts");
    EXPECT_THAT(accounts,
                HasSubstr(fmt::format("at most one mail of each kind (verification, reset) {}, and an account "
                                      "at most {} of each kind an hour and {} that are still good",
                                      Span(kMailInterval), kMaxCodesAnHour, kMaxLiveCodes)));
    EXPECT_THAT(accounts, HasSubstr(fmt::format("An access token lasts {}, a refresh token {}.", Span(kAccessLifetime),
                                                Span(kRefreshLifetime))));
}

TEST(ShippedFigures, TheAllowancesAreThoseOfTheManual) {
    /// What the manual says of an allowance's bytes, where it names them.
    struct Part {
        const Allowance& allowance;
        std::optional<std::string_view> bytes;
    };
    struct Row {
        std::string name;
        std::vector<Part> parts;
    };
    const Row rows[] = {
        {"new short links (`POST /url-shorts`)", {{kNewShortLinks, " of targets"}}},
        {"new anonymous players (`POST /anonymous/register`)", {{kNewAnonymousPlayers, {}}}},
        {"registrations (`POST /auth/register`)", {{kRegistrations, {}}, {kDailyRegistrations, {}}}},
        {"archive solves (`POST /games/archive/solve`)", {{kArchiveSolves, ""}}},
    };
    const auto table = Table("What clients may store");
    for (const Row& row : rows) {
        std::vector<std::string> parts;
        for (const auto& [allowance, bytes] : row.parts) {
            const std::string ofBytes =
                bytes ? fmt::format(" and {}{}", Mib(static_cast<std::size_t>(allowance.bytes)), *bytes) : "";
            parts.push_back(fmt::format("{}{} {}", allowance.requests, ofBytes, Span(allowance.refill)));
        }
        EXPECT_THAT(Cell(table, row.name), HasSubstr(Join(parts, " and ") + " from one address")) << row.name;
    }
    EXPECT_THAT(Section("What clients may store"),
                HasSubstr(fmt::format("remembers {} pairs of limit and address at most",
                                      Count(AddressAllowances::kMaxEntries))));
}

TEST(ShippedFigures, TheRoomOnTheDiskAndTheKnownDevicesAreThoseOfTheManual) {
    const LocalServerOptions shipped;
    EXPECT_THAT(
        Section("Room on the disk"),
        HasSubstr(fmt::format("`--min-free-disk` ({} unless given), and may be given a bound on the data folder, "
                              "`--max-storage` (none unless given)",
                              Mib(shipped.minFreeDisk))));
    EXPECT_FALSE(shipped.maxStorage);

    using Attempts = LoginAttempts;
    EXPECT_THAT(Section("Accounts"),
                HasSubstr(fmt::format("It forgets a device after {} without a login, keeps {} to an account",
                                      Span(kDeviceLifetime), kMaxDevices)));
    EXPECT_THAT(
        Section("Accounts"),
        HasSubstr(fmt::format("({} wrong passwords or {} successes within {}), and its failures count among its "
                              "address's {}.",
                              Attempts::kMaxFailures, Attempts::kMaxSuccesses, Span(Attempts::kWindow),
                              Attempts::kMaxAddressFailures)));
}

/// The lines that the limit log writes, for one client's refusal and for a refusal of whoever asked, as the manual
/// shows them to an operator who looks for them.
TEST(ShippedFigures, TheLimitLogsLinesAreThoseOfTheManual) {
    const test::LogCapture log;
    LimitLog limits;
    limits.Note("NAME", "10.0.0.1");
    limits.NoteForAll("NAME");
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 2U);
    const std::string section = Section("Limits in the log");
    for (std::string line : lines) {
        line = line.substr(std::min(line.find("limit \""), line.size()));
        if (const std::size_t client = line.find("10.0.0.1"); client != std::string::npos) {
            line.replace(client, 8, "CLIENT");
        }
        EXPECT_THAT(section, HasSubstr(fmt::format("`{}`", line)));
    }
}

/// An operator who finds a limit in the log finds it in the manual, with what to do about it; and every limit there
/// is one that the server can log.
TEST(ShippedFigures, EveryLimitThatTheLogNamesIsInTheManual) {
    const std::set<std::string> inCode = LimitNamesInCode();
    ASSERT_GE(inCode.size(), 20U) << "the scan of the code has lost its way";
    std::set<std::string> inManual;
    for (const auto& [name, cells] : Table("Limits in the log")) {
        ASSERT_EQ(cells.size(), 2U) << name << ": what it bounds, and what to do";
        EXPECT_FALSE(cells[0].empty() || cells[1].empty()) << name;
        inManual.insert(
            name.size() > 2 && name.starts_with('`') && name.ends_with('`') ? name.substr(1, name.size() - 2) : name);
    }
    EXPECT_EQ(inManual, inCode);
}

}  // namespace
}  // namespace vintaro::localserver

/*
 * Runs the real server inside the test process and talks to it in two ways: over a raw loopback
 * socket, or by handing a request straight to its Service. Send builds on SendText, that on
 * SendBytes, and that on Exchange, so malformed requests can enter at the lower levels. What no
 * answer reveals is read from the data folder: mailed codes from the outbox files, solutions and
 * solve counts from the database. The folder, the clock and the reserved port belong to TestServer
 * and survive Stop and Start, while the LocalServer is built anew each time.
 */
#include "support/test_server.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>

#include <fmt/core.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"
#include "localserver/http/listener.h"
#include "localserver/local_server.h"
#include "localserver/storage/database.h"

namespace vintaro::test {
namespace {

int NewSocket() {
    return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

sockaddr_in Loopback(int port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

// Binding to port 0 lets the system pick a free port, and getsockname then overwrites address with
// the one picked. It arrives in network byte order, hence ntohs.
int ReservePort(int reservation) {
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(reservation, generic, size) != 0 || getsockname(reservation, generic, &size) != 0) {
        throw std::runtime_error("No free port for the test server");
    }
    const int on = 1;
    // Lets another socket that sets the same option bind this port too. Linux permits that because
    // the reservation never listens.
    setsockopt(reservation, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    return ntohs(address.sin_port);
}

/// All that comes back until the server closes the connection.
std::string Exchange(int port, std::string_view request) {
    // A refused connection gives an empty string, which SendBytes turns into status 0.
    const int connection = NewSocket();
    const sockaddr_in address = Loopback(port);
    std::string answer;
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        ssize_t count = 0;
        // send may take only part of the bytes, so what it took is cut off the front before the
        // next round. MSG_NOSIGNAL makes a closed connection an error result instead of a SIGPIPE
        // that would end the test program. After such an error the answer is still read, as the
        // server may have replied early.
        while (!request.empty() && (count = send(connection, request.data(), request.size(), MSG_NOSIGNAL)) > 0) {
            request.remove_prefix(count);
        }
        std::array<char, 16384> buffer{};
        while ((count = read(connection, buffer.data(), buffer.size())) > 0) answer.append(buffer.data(), count);
    }
    close(connection);
    return answer;
}

std::string LineAfter(const std::string& text, std::string_view label) {
    for (const std::string& line : Split(text, "\n")) {
        if (line.starts_with(label)) return line.substr(label.size());
    }
    return {};
}

/// The code ends a mail in every language, after a label of its own.
std::string CodeOf(const std::string& text) {
    // In "Code: 123456\n" the last character that is no blank is at 11, so end is 12; the blank
    // before it is at 5, so start is 6 and six characters are returned. With no blank in front,
    // npos + 1 wraps to 0 and the text is taken from its beginning.
    const size_t end = text.find_last_not_of(" \n") + 1;
    const size_t start = text.find_last_of(" \n", end - 1) + 1;
    return text.substr(start, end - start);
}

Json Accepted(const ServerAnswer& answer) {
    if (!answer.Ok()) throw std::runtime_error(fmt::format("The server answered {} {}", answer.status, answer.body));
    return answer.json;
}

}  // namespace

void CopyDatabase(const std::string& fromFolder, const std::string& toFolder) {
    // The -wal file can hold commits that are not yet in server.db, so the three belong together.
    // Each target is removed even when the source lacks that file, or an old log would be left
    // beside a newer database.
    for (const char* file : {"server.db", "server.db-wal", "server.db-shm"}) {
        RemovePath(JoinPath(toFolder, file));
        if (FileExists(JoinPath(fromFolder, file))) {
            std::filesystem::copy_file(JoinPath(fromFolder, file), JoinPath(toFolder, file));
        }
    }
}

// The reservation must be initialised before port_, which is read from it; the order of the
// members in the class ensures this.
TestServer::TestServer()
    : now_(FromCivilTime({.year = 2030, .month = 1, .day = 15, .hour = 12})),
      reservation_(NewSocket()),
      port_(ReservePort(reservation_)) {
    Start();
}

TestServer::~TestServer() {
    // The server goes first: its callbacks read members of this object, and the port stays
    // reserved until it has let go.
    Stop();
    close(reservation_);
}

void TestServer::Stop() {
    server_.reset();
}

void TestServer::Start() {
    if (IsRunning()) return;
    // The two callbacks read the atomics at each call, so SetNow and SetFreeDisk act on a running
    // server. publicUrl_ and maxStorage_ are passed as values and wait for the next start. The
    // first start is seeded with 1, the second with 2; calling Start while running uses up no
    // seed.
    server_ = std::make_unique<LocalServer>(LocalServerOptions{.dataFolder = DataFolder(),
                                                               .port = port_,
                                                               .clock = [this] { return Now(); },
                                                               .seed = ++starts_,
                                                               .publicUrl = publicUrl_,
                                                               .maxStorage = maxStorage_,
                                                               .freeDisk = [this] { return freeDisk_.load(); },
                                                               .disposable = true});
}

std::string TestServer::Url() const {
    return fmt::format("http://127.0.0.1:{}", port_);
}

std::vector<Mail> OutboxIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code noFolderYet;
    // With an error code, a folder that does not exist yet gives an empty range instead of an
    // exception, hence no mail.
    for (const auto& file : std::filesystem::directory_iterator(folder, noFolderYet)) {
        if (file.path().extension() == ".txt") files.push_back(file.path());
    }
    // A directory is listed in no particular order. Sorting by path puts the oldest first only as
    // long as the file names rise with time.
    std::sort(files.begin(), files.end());

    std::vector<Mail> mails;
    for (const std::string& file : files) {
        const std::string text = ReadFile(file);
        mails.push_back({LineAfter(text, "To: "), LineAfter(text, "Subject: "), CodeOf(text), text});
    }
    return mails;
}

std::vector<Mail> TestServer::Outbox() const {
    return OutboxIn(folder_.PathOf("outbox"));
}

std::string TestServer::LastCodeFor(std::string_view address) const {
    std::string code;
    for (const Mail& mail : Outbox()) {
        // Later mail overwrites earlier, so a code requested twice gives the newer one. The
        // address must match exactly.
        if (mail.to == address) code = mail.code;
    }
    return code;
}

ServerAnswer TestServer::Send(std::string_view method, std::string_view path, const Json& body,
                              std::string_view accessToken, std::string_view language) const {
    std::string headers = "Content-Type: application/json\r\n";
    if (!accessToken.empty()) headers += fmt::format("Authorization: Bearer {}\r\n", accessToken);
    if (!language.empty()) headers += fmt::format("Accept-Language: {}\r\n", language);
    return SendText(method, fmt::format("/api/v1{}", path), body.IsNull() ? "" : body.Dump(), headers);
}

ServerAnswer TestServer::SendText(std::string_view method, std::string_view path, std::string_view body,
                                  std::string_view headers) const {
    // Each header brings its own CR LF, so the bare one after them forms the blank line that ends
    // the head. Content-Length counts the bytes of the body, and is 0 without one.
    return SendBytes(fmt::format("{} {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nContent-Length: {}\r\n{}\r\n{}", method, path,
                                 port_, body.size(), headers, body));
}

ServerAnswer TestServer::SendBytes(std::string_view request) const {
    constexpr std::string_view kVersion = "HTTP/1.1 ";
    constexpr std::string_view kEndOfHeaders = "\r\n\r\n";
    const std::string text = Exchange(port_, request);
    const size_t endOfHeaders = text.find(kEndOfHeaders);
    // No connection, a cut-off head or another protocol version all give the default answer with
    // status 0.
    if (!text.starts_with(kVersion) || endOfHeaders == std::string::npos) return {};

    const std::string body = text.substr(endOfHeaders + kEndOfHeaders.size());
    // In "HTTP/1.1 200 OK" the version and its space take 9 characters, and the next three are the
    // status. Adding 2 to endOfHeaders keeps the CR LF of the last header line but not the blank
    // line.
    return {ParseInt(text.substr(kVersion.size(), 3)).value_or(0), body, Json::TryParse(body).value_or(Json()),
            text.substr(0, endOfHeaders + 2)};
}

localserver::Service& TestServer::Direct() const {
    // Needs a running server, since server_ is null after Stop.
    return server_->Direct();
}

ServerAnswer TestServer::SendDirect(std::string_view method, std::string_view path, const Json& body,
                                    std::string_view clientAddress, std::function<bool()> clientGone) const {
    localserver::Request request{.method = std::string(method),
                                 .path = fmt::format("/api/v1{}", path),
                                 .contentType = body.IsNull() ? "" : "application/json",
                                 .clientAddress = std::string(clientAddress),
                                 .body = body.IsNull() ? "" : body.Dump(),
                                 .clientGone = std::move(clientGone)};
    request.target = request.path;
    // Handled on the calling thread with no socket in between, so head stays empty in the answer.
    const localserver::Response response = Direct().Handle(request);
    return {static_cast<int>(response.status), response.body, Json::TryParse(response.body).value_or(Json())};
}

void TestServer::CreateAccount(const std::string& username, std::string_view password) const {
    const std::string email = username + "@example.org";
    Accepted(Send("POST", "/auth/register",
                  Json::Object({{"username", username}, {"email", email}, {"password", password}})));
    // Registration must already have put its mail in the outbox, because the code is read from
    // there as soon as the first request is accepted.
    Accepted(Send("POST", "/auth/verify-email", Json::Object({{"token", LastCodeFor(email)}})));
}

TestLogin TestServer::LogIn(std::string_view login, std::string_view deviceId, std::string_view password) const {
    const Json tokens = Accepted(
        Send("POST", "/auth/login", Json::Object({{"login", login}, {"password", password}, {"device_id", deviceId}})));
    return {tokens["access_token"].Text(), tokens["refresh_token"].Text(), tokens["device_token"].Text()};
}

Json TestServer::SolutionOf(int64_t competitionId, int seq) const {
    return SolutionIn(folder_.Path(), competitionId, seq);
}

int64_t TestServer::ArchivedSolves() const {
    localserver::Database db(JoinPath(folder_.Path(), "server.db"), localserver::Durability::None);
    // The sum over an empty table is NULL in SQL, which coalesce turns into 0. An aggregate
    // without grouping gives exactly one row, so value() has one to read.
    return db.First("SELECT coalesce(sum(solve_count), 0) AS solves FROM solved_games", {}).value().Int("solves");
}

Json SolutionIn(const std::string& folder, int64_t competitionId, int seq) {
    localserver::Database db(JoinPath(folder, "server.db"), localserver::Durability::None);
    const auto task =
        db.First("SELECT task_json FROM tasks WHERE competition_id = ? AND seq = ?", {competitionId, seq});
    // The pair must name a stored task; there is no fallback for a missing row.
    return Json::Parse(task.value().Text("task_json"))["sol"];
}

}  // namespace vintaro::test

// The server program behind the nginx configuration that docs/server.md gives, with TLS, as an operator runs them.
#include <optional>
#include <thread>

#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/files.h"
#include "localserver/server_test.h"
#include "platform/desktop/process.h"
#include "support/program_output.h"

namespace vintaro::test {
namespace {

/// Nothing listens there once this returns, so another program can take it.
int FreePort() {
    const int reservation = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    bind(reservation, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(reservation, reinterpret_cast<sockaddr*>(&address), &size);
    close(reservation);
    return ntohs(address.sin_port);
}

bool Accepts(int port) {
    const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    const bool accepted = connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(connection);
    return accepted;
}

enum class ErrorOutput { Read, Passed };

/// A program found on PATH (Debian keeps nginx in /usr/sbin). Error output that is passed on goes to the test's, so
/// that a program which logs much never waits for the test to read it.
ChildProcess Launch(std::vector<std::string> command, ErrorOutput errors) {
    const char* script = errors == ErrorOutput::Read ? R"(PATH="$PATH:/usr/sbin"; exec "$@" 2>&1)"
                                                     : R"(PATH="$PATH:/usr/sbin"; exec "$@")";
    command.insert(command.begin(), {"/bin/sh", "-c", script, "sh"});
    return ChildProcess(std::move(command));
}

/// What the program wrote, then "exit" and its exit code.
std::string RunToEnd(std::vector<std::string> command) {
    command.insert(command.begin(), {"/bin/sh", "-c", R"(PATH="$PATH:/usr/sbin"; "$@" 2>&1; echo "exit $?")", "sh"});
    ChildProcess program(std::move(command));
    std::string output;
    while (const std::optional<std::string> line = program.ReadLine(kPatienceMs)) output += *line + "\n";
    return output;
}

/// The server block of the documented configuration, made to listen on loopback at `port` with a certificate of the
/// test's, and to pass requests to the server at `serverPort`.
std::string DocumentedSite(int port, const TempDir& folder, int serverPort) {
    const std::string manual = ReadFile(JoinPath(VINTARO_SOURCE_FOLDER, "docs/server.md"));
    const std::size_t start = manual.find("```nginx\n");
    const std::size_t end = manual.find("```", start + 1);
    if (start == std::string::npos || end == std::string::npos) return {};

    std::string site;
    int replaced = 0;
    for (const std::string& line : Split(manual.substr(start, end - start), "\n")) {
        const std::string directive = Trim(line);
        if (directive.starts_with("```") || directive.starts_with("listen [::]")) continue;
        if (directive.starts_with("listen ")) {
            site += fmt::format("listen 127.0.0.1:{} ssl{};\n", port,
                                Contains(directive, "default_server") ? " default_server" : "");
        } else if (directive.starts_with("server_name ")) {
            site += "server_name 127.0.0.1;\n";
        } else if (directive.starts_with("ssl_certificate ")) {
            site += fmt::format("ssl_certificate {};\n", folder.PathOf("site.crt"));
        } else if (directive.starts_with("ssl_certificate_key ")) {
            site += fmt::format("ssl_certificate_key {};\n", folder.PathOf("site.key"));
        } else if (Contains(directive, "http://127.0.0.1:8080;")) {
            site += ReplaceAll(line, ":8080;", fmt::format(":{};", serverPort)) + "\n";
        } else {
            site += line + "\n";
            continue;
        }
        ++replaced;
    }
    // Two servers: one for other names, with a listen line and a certificate, and the site with its name too.
    return replaced == 8 ? site : std::string();
}

/// nginx as the current user, with all that it writes in `folder`.
std::string MainConfiguration(const TempDir& folder) {
    std::string config =
        fmt::format("pid {};\nerror_log {};\n", folder.PathOf("nginx.pid"), folder.PathOf("error.log"));
    // Its workers would otherwise run as nobody, who cannot write in the folder.
    if (geteuid() == 0) config += "user root;\n";
    config += "events {\n    worker_connections 64;\n}\nhttp {\n    access_log off;\n";
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
        config += fmt::format("    {}_temp_path {};\n", kind, folder.PathOf(kind));
    }
    return config + fmt::format("    include {};\n}}\n", folder.PathOf("site.conf"));
}

struct Answer {
    long status = 0;
    std::string body;
};

size_t Collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

/// A player's device at the loopback address `from`, which trusts only the test's certificate.
struct Device {
    std::string from;
    std::string certificate;
    int port = 0;

    /// With a header line of its own, such as a forged X-Forwarded-For.
    Answer Post(std::string_view path, const Json& body, const std::string& header = {}) const {
        return Send("/api/v1" + std::string(path), body.Dump(), header);
    }

    Answer Get(std::string_view target, const std::string& header = {}) const {
        return Send(target, std::nullopt, header);
    }

    /// At the server's root, as a browser sends a form.
    Answer PostForm(std::string_view target, const std::string& form, const std::string& header) const {
        return Send(target, form, header);
    }

private:
    Answer Send(std::string_view target, const std::optional<std::string>& text, const std::string& header) const {
        CURL* curl = curl_easy_init();
        const std::string url = fmt::format("https://127.0.0.1:{}{}", port, target);
        const std::string interface = "host!" + from;
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        if (!header.empty()) headers = curl_slist_append(headers, header.c_str());
        Answer answer;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_INTERFACE, interface.c_str());
        curl_easy_setopt(curl, CURLOPT_CAINFO, certificate.c_str());
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (text) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, text->c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(kPatienceMs / 1000));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        const CURLcode result = curl_easy_perform(curl);
        if (result == CURLE_OK) {
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        } else {
            answer.body = curl_easy_strerror(result);
        }
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return answer;
    }

public:
    Answer LogIn(std::string_view password, const std::string& header = {}) const {
        const Json body = Json::Object({{"login", "ada"}, {"password", password}, {"device_id", from}});
        return Post("/auth/login", body, header);
    }
};

TEST(BehindAProxy, TheLoginThrottleTellsClientsApartWhateverAddressTheyClaimAndTheServerBoundsTheAddress) {
    const TempDir folder;
    const std::string certificate = folder.PathOf("site.crt");
    ASSERT_THAT(RunToEnd({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                          "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                          "-keyout", folder.PathOf("site.key"), "-out", certificate}),
                testing::EndsWith("exit 0\n"));

    // As docs/server.md starts it.
    const int port = FreePort();
    const std::string origin = fmt::format("https://127.0.0.1:{}", port);
    ChildProcess server(Launch({JoinPath(ProgramFolder(), "vintaro-server"), "--data-dir", folder.PathOf("data"),
                                "--port", "0", "--trusted-proxy", "127.0.0.1", "--public-url", origin},
                               ErrorOutput::Passed));
    const std::string listening = server.ReadLine(kPatienceMs).value_or("");
    ASSERT_TRUE(listening.starts_with("listening on ")) << listening;
    const int serverPort = ParseInt(listening.substr(listening.rfind(':') + 1)).value_or(0);

    const std::string site = DocumentedSite(port, folder, serverPort);
    ASSERT_FALSE(site.empty()) << "docs/server.md has no nginx server block of the expected shape";
    ASSERT_TRUE(TryWriteFile(folder.PathOf("site.conf"), site));
    ASSERT_TRUE(TryWriteFile(folder.PathOf("nginx.conf"), MainConfiguration(folder)));
    ChildProcess nginx(Launch({"nginx", "-p", folder.Path(), "-c", folder.PathOf("nginx.conf"), "-e",
                               folder.PathOf("error.log"), "-g", "daemon off;"},
                              ErrorOutput::Read));
    for (int i = 0; i < kPatienceMs / 50 && !Accepts(port); ++i) {
        // nginx says nothing unless it fails to start.
        if (const std::optional<std::string> complaint = nginx.ReadLine(50)) FAIL() << "nginx: " << *complaint;
    }
    ASSERT_TRUE(Accepts(port)) << TryReadFile(folder.PathOf("error.log")).value_or("");

    const Device registering{"127.0.0.4", certificate, port};
    const Json account = Json::Object(
        {{"username", "ada"}, {"email", "ada@example.org"}, {"password", std::string(TestServer::kPassword)}});
    ASSERT_EQ(registering.Post("/auth/register", account).status, 201);
    const std::vector<Mail> mail = OutboxIn(folder.PathOf("data/outbox"));
    ASSERT_EQ(mail.size(), 1);
    ASSERT_EQ(registering.Post("/auth/verify-email", Json::Object({{"token", mail[0].code}})).status, 200);

    // A guesses, and names another address as its own each time, as though each guess came from someone else.
    const Device a{"127.0.0.2", certificate, port};
    const Device b{"127.0.0.3", certificate, port};
    const auto forged = [](int guess) { return fmt::format("X-Forwarded-For: 198.51.100.{}", guess); };
    for (int guess = 0; guess < 10; ++guess) {
        const Answer answer = a.LogIn(fmt::format("guess {}", guess), forged(guess));
        ASSERT_EQ(answer.status, 401) << answer.body;
    }
    EXPECT_EQ(a.LogIn(TestServer::kPassword, forged(10)).status, 429);
    const Answer fromB = b.LogIn(TestServer::kPassword);
    EXPECT_EQ(fromB.status, 200) << fromB.body;

    // The server, not the proxy, bounds the address, and tells what to do with a share link that is too long.
    const auto shareLink = [](std::size_t length) {
        const std::string start = "/vintaro/play/current?gl=";
        return start + std::string(length - start.size(), 'a');
    };
    EXPECT_EQ(b.Get(shareLink(8190)).status, 200);
    for (const std::size_t length : {9000, 20000}) {
        const Answer tooLong = b.Get(shareLink(length), "Accept-Language: en");
        EXPECT_EQ(tooLong.status, 414) << length;
        EXPECT_THAT(tooLong.body, testing::HasSubstr("paste it into the game’s library")) << length;
    }

    // Pages and mail name the place where players reach the server, whatever the client claims.
    EXPECT_THAT(b.Get("/vintaro/play/current?g=abc", "X-Forwarded-Proto: http").body,
                testing::HasSubstr("./run.sh '" + origin + "/vintaro/play/current?g=abc'"));
    ASSERT_EQ(
        b.Post("/auth/forgot-password", Json::Object({{"email", "ada@example.org"}}), "Host: evil.example").status, 0);
    ASSERT_EQ(b.Post("/auth/forgot-password", Json::Object({{"email", "ada@example.org"}})).status, 200);
    EXPECT_THAT(OutboxIn(folder.PathOf("data/outbox")).back().text,
                testing::HasSubstr(origin + "/vintaro/reset-password?code="));
    // So the reset form posted from that page is the server's own, and one from another site is not.
    const std::string form = "code=1&password=short&confirmation=short";
    EXPECT_EQ(b.PostForm("/vintaro/reset-password", form, "Origin: " + origin).status, 400);
    EXPECT_EQ(b.PostForm("/vintaro/reset-password", form, "Origin: https://evil.example").status, 403);
    EXPECT_EQ(b.PostForm("/vintaro/reset-password", form, "Origin: http://127.0.0.1:" + std::to_string(port)).status,
              403);
}

}  // namespace
}  // namespace vintaro::test

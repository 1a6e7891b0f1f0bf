// Every refusal of the bundled server that the game can show has words of its own in the player's language.
#include "server/refusal_texts.h"

#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/resources.h"
#include "localization/hex_localization.h"
#include "server/api_error_detail_parser.h"
#include "support/test_platform.h"
#include "support/test_server.h"

namespace vintaro::test {
namespace {

namespace fs = std::filesystem;

/// Details that no request of the game draws: it always sends well-formed JSON objects to the paths it knows, a
/// client that has gone reads no answer, and the tutorial's refusal only reaches the log. The scan sees literal
/// details only; the length checks that build theirs as they run are drawn from the server below. The reset form is
/// posted by browsers alone, and the game names no site that sent its requests.
const std::set<std::string> kNeverShown{
    "Client gone",
    "Expected a JSON object",
    "Header lines too large",
    "Incomplete body",
    "Malformed request",
    "Method not allowed",
    "Path too long",
    "Request sent from another site",
    "The body is not valid JSON",
    "Tutorial not found",
    "Unknown filter",
    "Unsupported body format",
    "Unsupported transfer coding",
    "gen_number_set is not a number set",
    "gen_representation is not a number representation",
    "kind is unknown",
    "sol must be a list of cells",
    "tasks must all be games",
};

/// The quoted text that starts at `at`, or nothing when no string literal starts there.
std::optional<std::string> LiteralAt(std::string_view code, size_t at) {
    if (at >= code.size() || code[at] != '"') return std::nullopt;
    const size_t end = code.find('"', at + 1);
    return std::string(code.substr(at + 1, end - at - 1));
}

/// Each literal detail that the server's sources refuse with, and a file that sends it: the second argument of
/// `Status::NAME, "…"` for any status but Ok, and "NAME PROBLEM" of `Invalid("NAME", "PROBLEM")`.
std::map<std::string, std::string> DetailsInServerSources() {
    const fs::path sources = fs::canonical(Resources::Folder()).parent_path() / "src" / "localserver";
    std::map<std::string, std::string> details;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources)) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string code = ReadFile(entry.path());
        const std::string file = entry.path().filename();
        for (size_t at = code.find("Status::"); at != std::string::npos; at = code.find("Status::", at + 1)) {
            const size_t comma = code.find_first_of(",);", at);
            if (code[comma] != ',' || code.compare(at, 10, "Status::Ok") == 0) continue;
            if (auto detail = LiteralAt(code, comma + 2)) details.emplace(*detail, file);
        }
        for (size_t at = code.find("Invalid(\""); at != std::string::npos; at = code.find("Invalid(\"", at + 1)) {
            const auto name = LiteralAt(code, at + 8);
            const auto problem = LiteralAt(code, at + 8 + name->size() + 4);
            if (problem) details.emplace(*name + " " + *problem, file);
        }
    }
    return details;
}

TEST(RefusalTexts, EveryDetailOfOurServerHasAKey) {
    std::set<std::string_view> known;
    for (const RefusalTexts::KnownDetail& entry : RefusalTexts::All()) known.insert(entry.detail);

    const std::map<std::string, std::string> details = DetailsInServerSources();
    ASSERT_TRUE(details.contains("Invalid login or password")) << "The scan of the server has gone blind";
    ASSERT_TRUE(details.contains("email is not a valid address")) << "The scan of the server has gone blind";
    for (const auto& [detail, file] : details) {
        EXPECT_TRUE(known.contains(detail) || kNeverShown.contains(detail))
            << file << " refuses with \"" << detail << "\", which the game shows in English";
    }
}

/// The length checks word their refusals as they run, so these are drawn from the real server, each by a form of the
/// game that leaves the check to it.
TEST(RefusalTexts, TheServersLengthRefusalsAreShownInThePlayersLanguage) {
    TestRuntime runtime;
    HexLocalization::Initialize("de");
    TestServer server;
    server.CreateAccount("ann");
    const std::string token = server.LogIn("ann", "device-1").accessToken;
    const auto registration = [](std::string username, std::string email, std::string password) {
        return Json::Object({{"username", username}, {"email", email}, {"password", password}});
    };
    const auto newPassword = [](std::string password) {
        return Json::Object({{"current_password", TestServer::kPassword}, {"new_password", password}});
    };
    const std::string tooLongAddress = std::string(243, 'b') + "@example.org";
    struct Case {
        std::string_view method;
        std::string_view path;
        Json body;
        std::string_view key;
    };
    const Case cases[] = {
        {"POST", "/auth/register", registration("bo", "bo@example.org", "long enough"),
         "auth.error_username_too_short"},
        {"POST", "/auth/register", registration(std::string(65, 'b'), "bo@example.org", "long enough"),
         "server.username_too_long"},
        {"POST", "/auth/register", registration("bob", "", "long enough"), "server.email_missing"},
        {"POST", "/auth/register", registration("bob", tooLongAddress, "long enough"), "server.email_too_long"},
        {"POST", "/auth/register", registration("bob", "bob@example.org", "short"), "auth.error_password_too_short"},
        {"POST", "/auth/register", registration("bob", "bob@example.org", std::string(1025, 'p')),
         "server.password_too_long"},
        {"POST", "/users/me/password", newPassword("short"), "auth.error_password_too_short"},
        {"POST", "/users/me/password", newPassword(std::string(1025, 'p')), "server.password_too_long"},
        {"PATCH", "/users/me", Json::Object({{"username", std::string(65, 'a')}}), "server.username_too_long"},
        {"PATCH", "/users/me", Json::Object({{"email", tooLongAddress}}), "server.email_too_long"},
        // No login and no code is that long, so the player is told that it is wrong.
        {"POST", "/auth/login",
         Json::Object({{"login", std::string(1025, 'a')}, {"password", "long enough"}, {"device_id", "device-2"}}),
         "server.invalid_login"},
        {"POST", "/auth/verify-email", Json::Object({{"token", std::string(1025, 'c')}}), "server.invalid_code"},
    };
    for (const Case& refused : cases) {
        const ServerAnswer answer = server.Send(refused.method, refused.path, refused.body, token);
        ASSERT_EQ(answer.status, 422) << refused.path << " " << answer.body;
        const ApiResult result{
            .StatusCode = answer.status, .Body = answer.body, .ErrorDetail = ApiErrorDetailParser::Parse(answer.body)};
        EXPECT_EQ(RefusalTexts::ShownDetail(result), HexLocalization::Get(refused.key)) << answer.body;
    }
}

TEST(RefusalTexts, AKnownDetailIsShownInThePlayersLanguageAnUnknownOneAsItCameAndAPageByItsStatus) {
    TestRuntime runtime;
    HexLocalization::Initialize("fr");
    const std::string page =
        "<html><head><title>502 Bad Gateway</title></head><body><h1>502 Bad Gateway</h1></body></html>";
    const std::pair<ApiResult, std::string> cases[] = {
        {{.StatusCode = 401, .ErrorDetail = "Invalid login or password"}, HexLocalization::Get("server.invalid_login")},
        {{.StatusCode = 429, .ErrorDetail = "Too many attempts"}, HexLocalization::Get("server.too_many_attempts")},
        {{.StatusCode = 409, .ErrorDetail = "Email already registered"},
         HexLocalization::Get("auth.error_email_taken")},
        {{.StatusCode = 507, .ErrorDetail = "The server has no room to store more"},
         "Le serveur n’a plus de place pour l’instant. Réessaie plus tard."},
        {{.StatusCode = 503, .ErrorDetail = "The server is busy; try again in a minute"},
         "Le serveur est surchargé en ce moment. Réessaie dans une minute."},
        {{.StatusCode = 503, .ErrorDetail = "Server busy"}, HexLocalization::Get("server.busy")},
        {{.StatusCode = 500, .ErrorDetail = "Internal server error"}, HexLocalization::Get("server.internal_error")},
        {{.StatusCode = 502, .ErrorDetail = "Bad gateway"}, "Bad gateway"},
        // The pages of a proxy in front of the server, whose markup is not for the player.
        {{.StatusCode = 502, .Body = page, .ErrorDetail = page}, HexLocalization::Get("server.busy")},
        {{.StatusCode = 504, .Body = "\n" + page, .ErrorDetail = "\n" + page}, HexLocalization::Get("server.busy")},
        // A proxy that limits connections answers 503 with its page: a busy server, not a failing one.
        {{.StatusCode = 503, .Body = page, .ErrorDetail = page}, HexLocalization::Get("server.busy")},
        {{.StatusCode = 429, .Body = page, .ErrorDetail = page}, HexLocalization::Get("server.busy")},
        {{.StatusCode = 500, .Body = page, .ErrorDetail = page}, HexLocalization::Get("server.internal_error")},
        {{.StatusCode = 404, .Body = page, .ErrorDetail = page}, ""},
        {{.StatusCode = 500}, ""},
        {{}, ""},
    };
    for (const auto& [result, shown] : cases) EXPECT_EQ(RefusalTexts::ShownDetail(result), shown);
    EXPECT_EQ(HexLocalization::Get("server.invalid_login"), "Nom d’utilisateur ou mot de passe incorrect.");
}

}  // namespace
}  // namespace vintaro::test

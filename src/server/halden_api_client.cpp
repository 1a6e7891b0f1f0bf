#include "server/halden_api_client.h"

#include <optional>

#include "base/app_constants.h"
#include "base/bytes.h"
#include "localization/hex_localization.h"
#include "platform/http.h"
#include "server/anonymous_player.h"
#include "server/anonymous_user_service.h"
#include "server/api_error_detail_parser.h"
#include "server/auth_runtime.h"
#include "server/auth_session.h"
#include "server/halden_api_config.h"
#include "server/sync/user_sync_service.h"
#include "server/token_refresh.h"

namespace vintaro::HaldenAPIClient {
namespace {

struct Request {
    HttpMethod method;
    std::string path;
    std::string jsonBody;
};

ApiResult BuildResult(HttpResponse response) {
    if (response.status == 0) return {};
    ApiResult result{.Success = response.IsSuccess(), .StatusCode = response.status, .Body = std::move(response.body)};
    // The server never answers with a web page: a success that is one comes from something in front of it, and the
    // request has not reached the server, also on a route whose body nobody reads.
    if (result.Success && result.IsPage()) {
        result.Success = false;
        result.Unreadable = true;
    }
    if (!result.Success && !result.Body.empty()) {
        const std::string detail = ApiErrorDetailParser::Parse(result.Body).value_or("");
        result.ErrorDetail = detail.empty() ? result.Body : detail;
    }
    return result;
}

Routine<ApiResult> Transfer(Request request, std::string accessToken) {
    HttpRequest http{.method = request.method,
                     .url = HaldenAPIConfig::BaseUrl() + request.path,
                     .body = std::move(request.jsonBody),
                     .timeoutSeconds = static_cast<double>(HaldenAPIConfig::TimeoutSeconds())};
    if (!http.body.empty()) http.headers.emplace_back("Content-Type", "application/json");
    if (!accessToken.empty()) http.headers.emplace_back("Authorization", "Bearer " + accessToken);
    // The server writes its own names and its mail in the player's language.
    http.headers.emplace_back("Accept-Language", HexLocalization::CurrentLanguageCode());
    co_return BuildResult(co_await Fetch(std::move(http)));
}

/// Renews the refused token, or finds it renewed already. Without a renewal, the answer that the caller is to see in
/// place of the refusal, if any.
struct Renewal {
    bool renewed = false;
    std::optional<ApiResult> shownInstead;
};

Routine<Renewal> TryRefreshToken(std::string refusedToken) {
    const AuthSession& session = AuthSession::Instance();
    if (!session.AccessToken().empty() && session.AccessToken() != refusedToken) co_return Renewal{.renewed = true};
    if (session.RefreshToken().empty()) co_return Renewal{};

    TokenRefresh::Result refresh = co_await TokenRefresh::Run();
    switch (refresh.outcome) {
        case TokenRefresh::Outcome::Renewed:
            co_return Renewal{.renewed = true};
        case TokenRefresh::Outcome::TakenOver:
            UserSyncService::RaiseSessionTakenOver();
            break;
        case TokenRefresh::Outcome::Rejected:
            SignOutAfterRejectedRefresh();
            break;
        case TokenRefresh::Outcome::NoAnswer:
        case TokenRefresh::Outcome::NoVerdict:
            // The session stands, and the caller learns why the server could not be asked rather than that the player
            // has to log in again: a success without tokens reads as one to try later.
            co_return Renewal{.shownInstead = std::move(refresh.answer)};
        case TokenRefresh::Outcome::Dropped:
            break;
    }
    co_return Renewal{};
}

Routine<ApiResult> SendAsAccount(Request request) {
    const AuthSession& session = AuthSession::Instance();
    const Ticket player = session.PlayerTicket();
    const std::string accessToken = session.AccessToken();

    ApiResult result = co_await Transfer(request, accessToken);
    const bool tokenRefused = result.RefusedWith(HttpStatus::kUnauthorized) && !result.IsSessionTakenOver();
    if (tokenRefused && player.IsCurrent()) {
        Renewal renewal = co_await TryRefreshToken(accessToken);
        if (renewal.renewed) {
            result = co_await Transfer(request, session.AccessToken());
        } else if (renewal.shownInstead) {
            result = std::move(*renewal.shownInstead);
        }
    }
    if (result.IsSessionTakenOver() && player.IsCurrent()) UserSyncService::RaiseSessionTakenOver();
    co_return result;
}

Routine<ApiResult> SendRequest(Request request, UseAuth useAuth) {
    if (useAuth == UseAuth::Yes) return SendAsAccount(std::move(request));
    return Transfer(std::move(request), {});
}

}  // namespace

Routine<ApiResult> Get(std::string path, UseAuth useAuth) {
    return SendRequest({HttpMethod::Get, std::move(path), {}}, useAuth);
}

Routine<ApiResult> PostJson(std::string path, std::string jsonBody, UseAuth useAuth) {
    return SendRequest({HttpMethod::Post, std::move(path), std::move(jsonBody)}, useAuth);
}

Routine<ApiResult> PutJson(std::string path, std::string jsonBody, UseAuth useAuth) {
    return SendRequest({HttpMethod::Put, std::move(path), std::move(jsonBody)}, useAuth);
}

Routine<ApiResult> PatchJson(std::string path, std::string jsonBody, UseAuth useAuth) {
    return SendRequest({HttpMethod::Patch, std::move(path), std::move(jsonBody)}, useAuth);
}

Routine<ApiResult> Delete(std::string path, UseAuth useAuth) {
    return SendRequest({HttpMethod::Delete, std::move(path), {}}, useAuth);
}

void SignOutAfterRejectedRefresh() {
    UserSyncService::CloseSession(SyncData::Keep);
    AuthSession::Instance().Clear();
    AuthRuntime::Host().ReloadLocalStateAndApplyLanguage();
    if (AnonymousUserService::IsAnonymousActive()) {
        AuthRuntime::RoutineHost().Start(AnonymousPlayer::RefreshProfileRoutine());
    }
    AuthSession::Instance().Expired.Fire();
}

std::string AppQuery() {
    return "app=" + EscapeUriComponent(ApplicationSettings::AppCode);
}

}  // namespace vintaro::HaldenAPIClient

// The one HTTP client of the game server. A call never throws and always ends with a result; stopping the routine
// that waits for it cancels the transfer.
//
//     const ApiResult result = co_await HaldenAPIClient::Get("/users/me", UseAuth::Yes);
#pragma once

#include <string>

#include "base/routine.h"
#include "server/api_result.h"

namespace vintaro {

/// `Yes` sends the account's access token, if there is one, and answers a 401 with one refresh and one resend.
enum class UseAuth { No, Yes };

namespace HaldenAPIClient {

// A path begins with "/", carries its own query and is appended to the base address as it stands.
Routine<ApiResult> Get(std::string path, UseAuth useAuth);
Routine<ApiResult> PostJson(std::string path, std::string jsonBody, UseAuth useAuth);
Routine<ApiResult> PutJson(std::string path, std::string jsonBody, UseAuth useAuth);
Routine<ApiResult> PatchJson(std::string path, std::string jsonBody, UseAuth useAuth);
Routine<ApiResult> Delete(std::string path, UseAuth useAuth);

/// Ends the session on this device after the server has refused its refresh token, keeping the account's files so that
/// what is queued goes out after the next login, and tells the shell through `AuthSession::Expired`.
void SignOutAfterRejectedRefresh();

/// "app=vintaro", which most paths carry in their query.
std::string AppQuery();

}  // namespace HaldenAPIClient
}  // namespace vintaro

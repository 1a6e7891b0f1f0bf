// One installation of the server client without a window, and the scripting of its requests.
#pragma once

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/text.h"
#include "platform/preferences.h"
#include "server/account_api.h"
#include "server/auth_session.h"
#include "server/halden_connectivity_service.h"
#include "server/stay_logged_in_storage.h"
#include "server/sync/user_sync_service.h"
#include "server/user_prefs_sync_service.h"
#include "support/recording_shell.h"
#include "support/test_platform.h"
#include "support/test_server.h"

namespace vintaro::test {

inline AuthSession& Session() {
    return AuthSession::Instance();
}

inline StringStore& Library() {
    return UserConf::Instance().MyUserGames;
}

inline int64_t TotalScore() {
    return UserConf::Instance().GetTotalScoreValue();
}

inline void SaveFile(std::string_view path, std::string content) {
    Library().Save(path, std::move(content));
    UserConf::Instance().SaveUserGames();
}

/// A request whose address holds a key of `fates` meets that fate; any other goes to the server.
class Installation : public TestRuntime {
public:
    explicit Installation(std::string serverUrl = "http://game.example", uint64_t seed = 1)
        : TestRuntime(seed), serverUrl_(std::move(serverUrl)) {
        platform.http.script = [this](const HttpRequest& request) {
            for (const auto& [part, fate] : fates) {
                if (Contains(request.url, part)) return fate;
            }
            return HttpFate::Forward();
        };
        Wake();
    }

    /// Ends the game wherever it stands and starts it again, up to the end of the silent restore.
    void Relaunch() {
        Restart();
        Wake();
        Await(UserPrefsSyncService::TrySilentRestoreRoutine());
    }

    void GoOnline() {
        HaldenConnectivityService::StartMonitoring();
        ASSERT_TRUE(RunUntil(HaldenConnectivityService::IsOnline));
    }

    /// Logs in to stay, opens sync and runs it once.
    void LogIn(const std::string& username) {
        const auto tokens = Await(AccountApi::Login(username, std::string(TestServer::kPassword)));
        StayLoggedInStorage::Save();
        Session().SignIn(tokens.record.value(), PersistSession::Yes);
        Session().SetCurrentUser(Await(AccountApi::GetProfile()).record);
        UserSyncService::OpenForCurrentUser();
        ASSERT_TRUE(Sync());
    }

    /// A session that no server knows, for tests that script every answer.
    void PretendLogin(PersistSession persist = PersistSession::Yes) {
        Session().SignIn({"access-1", "refresh-1"}, persist);
        Session().SetCurrentUser(ApiUserProfileResponse{.id = 7, .username = "ann"});
        UserSyncService::OpenForCurrentUser();
    }

    bool Sync() { return Await(UserSyncService::SyncNowRoutine()); }
    int Requests(std::string_view part) const { return platform.http.CountRequests(part); }
    const HttpRequest& LastRequest() const { return platform.http.requests.back(); }
    std::optional<std::string> StoredRefreshToken() { return platform.secrets.Read("AUTH_REFRESH_TOKEN"); }

    RecordingShell shell;
    std::map<std::string, HttpFate> fates;
    int takeovers = 0;

private:
    void Wake() {
        shell.Wake(serverUrl_);
        UserSyncService::SessionTakenOver().Listen([this] { ++takeovers; });
    }

    std::string serverUrl_;
};

}  // namespace vintaro::test

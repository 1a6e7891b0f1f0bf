/*
 * Holds the link between the server services, the shell and `UserConf` in one `State` kept by the
 * Runtime. `Attach` sets the shell and makes `SyncedUserState` the host of `UserConf`, whose
 * changes then go to the current sync session, followed by a sync request. `Detach` stops the
 * routines and drops the shell, after which `Host` gives the fallback.
 */
#include "server/auth_runtime.h"

#include "base/runtime.h"
#include "localization/hex_localization.h"
#include "server/anonymous_user_service.h"
#include "server/sync/user_sync_service.h"
#include "server/sync/user_sync_session.h"
#include "settings/user_conf.h"

namespace vintaro::AuthRuntime {
namespace {

class HostWithoutScreens final : public ServerHost {
public:
    void ApplySyncedLanguage(const std::string& languageCode) override { HexLocalization::Initialize(languageCode); }
    void ReloadLocalStateAndApplyLanguage() override {
        // The reload must come first, or the language would be taken from the settings that are
        // being left.
        UserConf::Instance().ReloadLocalState();
        HexLocalization::Initialize(UserConf::Instance().MyGameSettings.LanguageCode);
    }
    void RefreshLevelInfo() override {}
    void RefreshCompetitionUi() override {}
};

// The three `Record` methods use the current session without checking it, so `HasSyncSession` must
// hold before they are called.
class SyncedUserState final : public UserConfHost {
public:
    bool HasSyncSession() const override { return UserSyncSession::Current() != nullptr; }
    bool IsAnonymousActive() const override { return AnonymousUserService::IsAnonymousActive(); }

    void RecordSettings(const std::string& settingsJson) override {
        UserSyncSession::Current()->RecordSettings(settingsJson);
        UserSyncService::RequestSoon();
    }

    void RecordScore(std::int64_t totalScore) override {
        UserSyncSession::Current()->RecordScore(totalScore);
        UserSyncService::RequestSoon();
    }

    bool RecordUserGames(StringStore& tree) override {
        // When the session reports false, no sync is requested and the caller gets the false.
        if (!UserSyncSession::Current()->RecordUserGames(tree)) return false;
        UserSyncService::RequestSoon();
        return true;
    }

    void QueueSnapshot(int userId, const std::string& appCode, const StringStore& tree, const Json& settings,
                       std::int64_t changedAt) override {
        const UserSyncStore store(userId, appCode);
        // Works on the store of the given user and app, so no current session is needed.
        // Operations already waiting are loaded first and stay ahead of the snapshot's.
        std::vector<SyncOp> pending = store.LoadPending();
        for (SyncOp& op : UserSyncSession::BuildSnapshotOps(tree, settings, changedAt)) {
            pending.push_back(std::move(op));
        }
        store.SavePending(pending);
    }
};

struct State {
    ServerHost* shell = nullptr;
    HostWithoutScreens withoutScreens;
    SyncedUserState userState;
    // Needs its namespace, because plain `RoutineHost` names the function in here.
    vintaro::RoutineHost routines;
};

}  // namespace

vintaro::RoutineHost& RoutineHost() {
    return Runtime::Service<State>().routines;
}

void Attach(ServerHost& host) {
    // Only the address is kept, so the host must live until `Detach` or the next `Attach`.
    Runtime::Service<State>().shell = &host;
    UserConf::Instance().SetHost(&UserStateHost());
}

void Detach() {
    if (State* state = Runtime::FindService<State>()) {
        state->routines.StopAll();
        state->shell = nullptr;
    }
}

ServerHost& Host() {
    State& state = Runtime::Service<State>();
    // Chosen anew at each call; a reference kept across `Attach` or `Detach` would not follow the
    // change.
    return state.shell != nullptr ? *state.shell : state.withoutScreens;
}

UserConfHost& UserStateHost() {
    return Runtime::Service<State>().userState;
}

}  // namespace vintaro::AuthRuntime

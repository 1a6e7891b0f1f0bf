// The account session: tokens, profile, and whether it runs offline on the profile of an earlier run. Tokens are kept
// in the secure storage, all else in the preferences.
#pragma once

#include <optional>
#include <string>

#include "base/event.h"
#include "base/routine.h"
#include "base/ticket.h"
#include "server/account_records.h"

namespace vintaro {

/// Whether a session's tokens survive a restart.
enum class PersistSession { No, Yes };

class AuthSession {
public:
    static AuthSession& Instance();

    /// Empty while signed out and in an offline session.
    const std::string& AccessToken() const { return accessToken_; }
    const std::string& RefreshToken() const { return refreshToken_; }
    const std::optional<ApiUserProfileResponse>& CurrentUser() const { return currentUser_; }
    bool IsOfflineSession() const { return isOfflineSession_; }
    bool IsLoggedIn() const { return !accessToken_.empty() || (isOfflineSession_ && currentUser_); }

    /// The session is to outlast this run, but its tokens could not be stored: they are kept in memory, and stored at
    /// the next change of theirs or the next retry.
    bool IsUnstored() const { return unstored_; }

    /// Goes stale when a player logs in or is signed out. An answer that comes after that belongs to somebody else.
    Ticket PlayerTicket() const { return players_.Current(); }

    /// The player asked at registration to take the device's library and settings into the account.
    bool PendingLocalImport() const;
    void SetPendingLocalImport(bool pending);

    /// Begins the online session of a player who has just logged in.
    void SignIn(const ApiTokenResponse& tokens, PersistSession persistSession);
    void SetTokens(std::string accessToken, std::string refreshToken, PersistSession persistSession);
    void SetCurrentUser(std::optional<ApiUserProfileResponse> user);

    /// Changes nothing without a stored profile.
    void EnterOfflineSession();
    void ExitOfflineSession();
    /// Resumes the offline session that the last run ended in.
    void LoadOfflineSessionIfNeeded();

    bool HasPersistedRefreshToken() const;
    void LoadPersistedRefreshToken();
    /// Re-arms the last stored access token, with which a displaced device may still send its queued changes.
    bool RestoreForTakeoverUpload();

    /// Signs out. The import flag and the stay-logged-in choice remain.
    void Clear();

    /// The server refused to renew the tokens, and the player has been signed out without asking for it.
    Event<> Expired;
    /// `IsUnstored` has changed.
    Event<> StorageChanged;

    /// Between two tries to store tokens that could not be, in seconds.
    static constexpr double StoreRetrySeconds = 30;

private:
    /// Stores the tokens in memory as the session wants them kept.
    void StoreTokens();
    Routine<> RetryStoringRoutine();

    std::string accessToken_;
    std::string refreshToken_;
    std::optional<ApiUserProfileResponse> currentUser_;
    bool isOfflineSession_ = false;
    PersistSession persist_ = PersistSession::No;
    bool unstored_ = false;
    RoutineHandle retry_;
    TicketSource players_;
};

}  // namespace vintaro

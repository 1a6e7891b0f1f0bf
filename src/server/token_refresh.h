// Renews the session's tokens. A refresh token may be good for one use only, so all who need a refresh at the same
// time share one request, and it runs to its end even when they stop waiting.
#pragma once

#include "base/routine.h"
#include "server/api_result.h"

namespace vintaro::TokenRefresh {

enum class Outcome {
    Renewed,   ///< The session holds the new tokens.
    NoAnswer,  ///< None came.
    /// An answer that does not judge the token: the server is busy, failing or asks to wait, a proxy answers for it,
    /// or a success holds no tokens.
    NoVerdict,
    TakenOver,  ///< Another device has logged in.
    Rejected,   ///< The server refused the token.
    Dropped,    ///< The player changed meanwhile.
};

struct Result {
    Outcome outcome = Outcome::NoAnswer;
    /// The answer to the refresh itself.
    ApiResult answer;
};

/// Only a refusal with 401 or 403 says that a token will never be renewed: a busy or failing server, a proxy in front
/// of one that restarts, or a success that does not read says nothing of it.
Outcome Judge(const ApiResult& answer);

/// Changes the session only for `Renewed`; what follows from the rest is up to the caller.
Routine<Result> Run();

/// Gives up the request under way, if any.
void Cancel();

/// The latest refresh of this player's session drew no verdict, so that the session sends nothing until one does.
bool AwaitsVerdict();

}  // namespace vintaro::TokenRefresh

// Renews the session's tokens. A refresh token may be good for one use only, so all who need a refresh at the same
// time share one request, and it runs to its end even when they stop waiting.
#pragma once

#include "base/routine.h"

namespace vintaro::TokenRefresh {

enum class Outcome {
    Renewed,    ///< The session holds the new tokens.
    NoAnswer,   ///< None came, or a success without tokens.
    TakenOver,  ///< Another device has logged in.
    Rejected,   ///< Any other refusal.
    Dropped,    ///< The player changed meanwhile.
};

/// Changes the session only for `Renewed`; what follows from the rest is up to the caller.
Routine<Outcome> Run();

/// Gives up the request under way, if any.
void Cancel();

}  // namespace vintaro::TokenRefresh

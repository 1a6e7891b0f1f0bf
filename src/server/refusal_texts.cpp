/*
 * Turns the detail of a failed request into the text that the player sees. One constant table
 * pairs the server's exact details with localization keys. ShownDetail searches it first, then
 * judges a web page by its status, and last falls back on the result's own text. All gives out the
 * same table, so whoever goes through the entries sees just what the search uses. No text is
 * stored here: the key is looked up again at each call.
 */
#include "server/refusal_texts.h"

#include <array>

#include "base/text.h"
#include "localization/hex_localization.h"
#include "server/account_api.h"
#include "server/api_error_detail_parser.h"

namespace vintaro::RefusalTexts {
namespace {

// A detail is matched as a whole, so an entry must equal the server's wording to the letter; a
// reworded detail is no longer found and falls through to the later steps of ShownDetail. Several
// details may share a key, as "Invalid refresh token" and "Not authenticated" do, but the same
// detail must not stand here twice with different keys: the search stops at the first, and the
// second would have no effect. The array takes its size from the entries, so adding one needs no
// count to be changed.
constexpr std::array kKnownDetails{
    // Accounts and sessions.
    KnownDetail{ApiErrorDetailParser::WrongLoginMessage, "server.invalid_login"},
    KnownDetail{"Too many attempts", "server.too_many_attempts"},
    KnownDetail{AccountApi::kEmailNotVerified, "auth.error_email_not_verified"},
    KnownDetail{AccountApi::kUsernameTaken, "auth.error_username_taken"},
    KnownDetail{AccountApi::kEmailTaken, "auth.error_email_taken"},
    KnownDetail{AccountApi::kInvalidCurrentPassword, "auth.error_current_password"},
    KnownDetail{ApiErrorDetailParser::WrongCodeMessage, "server.invalid_code"},
    KnownDetail{"Invalid or expired token", "server.login_expired"},
    KnownDetail{"Invalid refresh token", "server.login_expired"},
    KnownDetail{"Not authenticated", "server.login_expired"},
    KnownDetail{kSessionTakenOverDetail, "auth.status_session_taken_over"},
    KnownDetail{"email is not a valid address", "server.email_invalid"},
    KnownDetail{"username must not contain @ or #", "server.username_characters"},
    KnownDetail{"username must not contain invisible characters", "server.username_invisible"},
    // The length checks that the account form leaves to the server, found by their member and kind.
    KnownDetail{ApiErrorDetailParser::EmailMissingMessage, "server.email_missing"},
    KnownDetail{ApiErrorDetailParser::EmailTooLongMessage, "server.email_too_long"},
    KnownDetail{ApiErrorDetailParser::UsernameTooShortMessage, "auth.error_username_too_short"},
    KnownDetail{ApiErrorDetailParser::UsernameTooLongMessage, "server.username_too_long"},
    KnownDetail{ApiErrorDetailParser::PasswordTooShortMessage, "auth.error_password_too_short"},
    KnownDetail{ApiErrorDetailParser::PasswordTooLongMessage, "server.password_too_long"},
    KnownDetail{"short_name may only contain letters, digits and _ - @ .", "anonymous_name.error_chars"},
    KnownDetail{"Unknown player", "server.unknown_player"},
    // Shared games and lists.
    KnownDetail{"Short link not found", "server.link_not_found"},
    KnownDetail{"Game list not found", "server.link_not_found"},
    // Tournaments, their competitions and prizes.
    KnownDetail{"Not found", "tournament.error.not_found"},
    KnownDetail{"Tournament not found", "tournament.error.not_found"},
    KnownDetail{"Competition not found", "tournament.error.not_found"},
    KnownDetail{"Invite code not found", "tournament.error.not_found"},
    KnownDetail{"Member not found", "tournament.error.not_found"},
    KnownDetail{"Picture not found", "tournament.error.not_found"},
    KnownDetail{"Task not found", "tournament.error.not_found"},
    KnownDetail{"Only the owner may do this", "tournament.error.forbidden"},
    KnownDetail{"Not one of your prize images", "tournament.error.forbidden"},
    KnownDetail{"Not a member of this tournament", "server.not_member"},
    KnownDetail{"The owner cannot be removed", "server.owner_stays"},
    KnownDetail{"prize name is required", "tournament.editor.prize_name_required"},
    KnownDetail{"prize name already used", "tournament.error.prize_name_taken"},
    KnownDetail{"Choose one of the prize images", "tournament.editor.prize_required"},
    KnownDetail{"The image is a tournament's prize", "server.image_in_use"},
    KnownDetail{"data_base64 must be a PNG of at most 8 MiB and 4096 pixels a side", "server.picture_too_large"},
    KnownDetail{"Too many pictures", "server.too_many_pictures"},
    KnownDetail{"The tournament is not active", "server.tournament_not_active"},
    KnownDetail{"This tournament makes its competitions itself", "server.tournament_automatic"},
    KnownDetail{"An automatic tournament needs a period", "server.period_needed"},
    KnownDetail{"A minimum is above its maximum", "server.minimum_above_maximum"},
    KnownDetail{"This kind of game cannot be played with that number set", "server.kind_and_number_set"},
    KnownDetail{"No puzzles can be made within these limits", "server.no_puzzles"},
    KnownDetail{"tasks must each have given cells and a target", "server.tasks_incomplete"},
    KnownDetail{"tasks must fit their board and their number set", "server.tasks_do_not_fit"},
    KnownDetail{"The competition is over", "server.competition_over"},
    KnownDetail{"The competition is already completed", "server.competition_over"},
    KnownDetail{"The competition was cancelled", "server.competition_cancelled"},
    KnownDetail{"This is not the current task", "server.not_current_task"},
    KnownDetail{"Wrong solution", "server.wrong_solution"},
    // Sync, and what anyone may store.
    KnownDetail{"Library full", "server.library_full"},
    KnownDetail{"Too many operations", "server.request_too_large"},
    KnownDetail{"Too many requests from your address", "server.too_many_requests"},
    KnownDetail{"Too much from your address", "server.too_much_stored"},
    KnownDetail{"The server has no room to store more", "server.out_of_room"},
    // Any request.
    KnownDetail{"Request too large", "server.request_too_large"},
    KnownDetail{"The server is busy; try again in a minute", "server.busy"},
    KnownDetail{"Too many requests at once; try again in a minute", "server.too_many_attempts"},
    KnownDetail{"The request arrived too slowly", "auth.error_offline"},
    KnownDetail{"Internal server error", "server.internal_error"},
    KnownDetail{"Server busy", "server.busy"},
    KnownDetail{"The server is stopping", "auth.error_offline"},
};

}  // namespace

std::span<const KnownDetail> All() {
    // The span views a constant with static storage, so it stays valid for the whole run and the
    // caller need not copy the entries.
    return kKnownDetails;
}

std::string ShownDetail(const ApiResult& result) {
    // Comes before the page test, so a listed detail wins whatever the status is. For "Library
    // full" the text of "server.library_full" is returned here, and nothing below is reached.
    for (const KnownDetail& known : kKnownDetails) {
        if (result.ErrorDetail == known.detail) return HexLocalization::Get(known.key);
    }
    if (result.IsPage()) {
        // A page is read by its status alone. Only the server's own failure is an internal error; any other status to
        // try later stands for a server that is away, busy or slow, as a proxy's 502, 503 (also for too many
        // connections) and 504 say, and so does a page given as a success, which the server never sends.
        if (result.TryLaterWith(HttpStatus::kInternalServerError)) return HexLocalization::Get("server.internal_error");
        // A new result that carries nothing but the status, so that Kind() judges by that alone
        // and whatever else the failed request left in the result has no say.
        const ApiResult status{.StatusCode = result.StatusCode};
        // Unreadable has to be asked of the original, as the copy above does not carry it.
        // ReadAnswer sets it on a success whose body could not be read, so a page that came with
        // status 200 gets the busy text through this half of the test, whatever Kind() makes of
        // 200.
        const bool tryLater = status.Kind() == AnswerKind::TryLater || result.Unreadable;
        // Empty for a page with any other status: the page's own text is not shown, and the caller
        // has to cope with having no detail.
        return tryLater ? HexLocalization::Get("server.busy") : std::string();
    }
    // Reached by a result that is neither listed nor a page. Nothing is translated here, so the
    // words of another server pass through in the language they came in.
    return result.DetailText();
}

}  // namespace vintaro::RefusalTexts

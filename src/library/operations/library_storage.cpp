/*
 * Reads the library tree from the user's configuration and changes it through a copy. `Change`
 * puts the edited copy in place, saves, and restores the former tree if saving fails.
 */
#include "library/operations/library_storage.h"

#include "library/operations/string_store_ops.h"
#include "localization/hex_localization.h"
#include "settings/user_conf.h"

namespace vintaro::LibraryStorage {
namespace {

std::optional<std::string> RefusalOf(SaveUserGamesResult result) {
    switch (result) {
        case SaveUserGamesResult::Saved:
            break;
        case SaveUserGamesResult::TooDeep:
            return HexLocalization::Get("msg.library_too_deep");
        case SaveUserGamesResult::TooLarge:
            return HexLocalization::Get("msg.library_too_large");
        case SaveUserGamesResult::WriteFailed:
            return HexLocalization::Get("msg.library_write_failed");
    }
    return std::nullopt;
}

}  // namespace

const StringStore& Tree() {
    return UserConf::Instance().MyUserGames;
}

std::string TextAt(std::string_view path) {
    return Tree().Load(path).value_or("");
}

std::optional<std::string> Change(const std::function<void(StringStore&)>& change) {
    UserConf& conf = UserConf::Instance();
    StringStore changed = conf.MyUserGames.Clone();
    try {
        // Inside the `try`, so a failure here is reported as a refusal too. Until the exchange
        // below only the clone is touched, and a throw leaves the tree as it was.
        StringStoreOps::EnsureProtectedRoot(changed);
        change(changed);
    } catch (const std::exception& error) {
        return error.what();
    }

    // `SaveUserGames` takes no tree, so the new one must be in place first; the old one is kept
    // for the way back.
    StringStore before = std::exchange(conf.MyUserGames, std::move(changed));
    const SaveUserGamesResult result = conf.SaveUserGames();
    if (result != SaveUserGamesResult::Saved) conf.MyUserGames = std::move(before);
    return RefusalOf(result);
}

}  // namespace vintaro::LibraryStorage

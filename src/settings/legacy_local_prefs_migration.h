// Moves a device from the older storage layout to the current one. Older versions kept a signed-in player's data in
// the device's own keys, parked the signed-out state in backup keys and held offline changes in per-user keys.
#pragma once

#include <string_view>

namespace vintaro {

class UserConfHost;

namespace LegacyLocalPrefsMigration {

/// Queues the old account data for sync, restores the signed-out state and deletes the old keys. Acts once per
/// installation, and must run before `UserConf` loads anything.
void Run(std::string_view appCode, UserConfHost& host);

}  // namespace LegacyLocalPrefsMigration
}  // namespace vintaro

// Finds the operations that turn one state of the library or the settings into another.
#pragma once

#include <vector>

#include "server/sync/flat_map.h"

namespace vintaro::UserGamesChangeRecorder {

/// Level by level, so each parent comes before its children. Records in a cycle are left out.
std::vector<const SyncNodeRecord*> TopDown(const FlatMap& map);

/// Upserts come before deletes, so that what was moved out of a deleted folder is safe by then.
std::vector<SyncOp> DiffTree(const FlatMap& before, const FlatMap& after, UnixMs now);

/// One operation for each new or changed member. Sync never deletes a setting.
std::vector<SyncOp> DiffSettings(const Json& before, const Json& after, UnixMs now);

}  // namespace vintaro::UserGamesChangeRecorder

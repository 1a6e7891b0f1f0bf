// The records of sync. The device queues small operations and sends them in batches; the server answers with all that
// changed since the version the device last saw. Reading a record of the wrong shape throws `JsonError`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/json.h"

namespace vintaro {

/// A folder or file of the library as the server holds it.
struct SyncNodeRecord {
    static SyncNodeRecord FromJson(const Json& json);
    Json ToJson() const;

    /// Same place, name, kind and text; times and versions do not count.
    bool SameContentAs(const SyncNodeRecord& other) const;

    std::string NodeId;
    /// Empty at the top level.
    std::string ParentId;
    std::string Name;
    bool IsFolder = false;
    std::optional<std::string> Content;
    bool Deleted = false;
    UnixMs ChangedAt = 0;
    std::int64_t Version = 0;
};

/// One member of the settings record.
struct SyncSettingRecord {
    std::string Key;
    Json Value;
    /// 0 from a server that does not say.
    UnixMs ChangedAt = 0;
};

namespace SyncOpKinds {
inline constexpr std::string_view UpsertNode = "upsert_node";
inline constexpr std::string_view DeleteNode = "delete_node";
inline constexpr std::string_view SetSetting = "set_setting";
inline constexpr std::string_view AddScore = "add_score";
}  // namespace SyncOpKinds

/// One queued change. The server applies each `OpId` once, so a batch whose answer was lost can be sent again.
struct SyncOp {
    static SyncOp Upsert(const SyncNodeRecord& node, UnixMs changedAt);
    /// Deletes all below the node too.
    static SyncOp Delete(std::string nodeId, UnixMs changedAt);
    static SyncOp SetSetting(std::string key, Json value, UnixMs changedAt);
    static SyncOp AddScore(std::int64_t delta);

    static SyncOp FromJson(const Json& json);
    /// Leaves out the members without a value.
    Json ToJson() const;

    std::string OpId;
    std::string Kind;
    std::optional<UnixMs> ChangedAt;
    std::optional<std::string> NodeId;
    std::optional<std::string> ParentId;
    std::optional<std::string> Name;
    std::optional<bool> IsFolder;
    std::optional<std::string> Content;
    std::optional<std::string> Key;
    Json Value;
    std::optional<std::int64_t> Delta;
};

Json SyncOpsToJson(const std::vector<SyncOp>& ops);

struct SyncRequestDto {
    Json ToJson() const;

    std::string DeviceId;
    /// 0 asks for the whole view.
    std::int64_t SinceVersion = 0;
    /// The name that the server gave `SinceVersion`, by which it tells whether its history is still the one this
    /// device saw. Nothing where it gave none.
    std::optional<std::string> SinceVersionTag;
    std::vector<SyncOp> Ops;
};

struct SyncResponseDto {
    /// Nothing for null, and for an object that has none of an answer's members.
    static std::optional<SyncResponseDto> FromJson(const Json& json);

    std::int64_t Version = 0;
    /// The server's name of `Version`; nothing from a server that names none.
    std::optional<std::string> VersionTag;
    /// The version after which the answer's changes come: 0 for the whole view, which the server gives a device that
    /// is ahead of it or whose history it no longer holds. Nothing from a server that does not say, whose answer
    /// follows the request's version.
    std::optional<std::int64_t> SinceVersion;
    std::vector<SyncNodeRecord> Nodes;
    std::vector<SyncSettingRecord> Settings;
    std::int64_t TotalScore = 0;
    /// The operations were applied, but another device has logged in; the rest of the answer is not to be used.
    bool SessionTakenOver = false;
};

}  // namespace vintaro

/*
 * Converts the nodes, operations, requests and answers of sync to and from JSON. Typed reading
 * goes through Member and ListMember: an absent member gives a default or stays empty, while one
 * of the wrong type throws a JsonError, which gives up the whole record and the answer around it.
 * Writing a node or an operation goes through ObjectWithoutNulls, so an unset optional leaves no
 * member behind. The makers of SyncOp start from NewOp and fill in just the members that their
 * kind needs.
 */
#include "server/sync/sync_records.h"

#include <algorithm>
#include <array>

#include "settings/store/string_store_ids.h"

namespace vintaro {
namespace {

void RequireObject(const Json& json, std::string_view what) {
    if (!json.IsObject()) throw JsonError(std::string(what) + " is not an object");
}

/// Nothing for an absent or null member. One of another type is an error: a default in its place would be wrong data.
template <typename T>
std::optional<T> Member(const Json& json, std::string_view name, std::optional<T> (Json::*as)() const) {
    const Json& member = json[name];
    std::optional<T> value = (member.*as)();
    // The accessor gives nothing for null and for another type alike, so IsNull has to tell them
    // apart: "name": null passes as absent, "name": {} throws.
    if (!value && !member.IsNull()) throw JsonError("Member '" + std::string(name) + "' has the wrong type");
    return value;
}

const Json::ItemList& ListMember(const Json& json, std::string_view name) {
    const Json& member = json[name];
    if (!member.IsArray() && !member.IsNull()) throw JsonError("Member '" + std::string(name) + "' is not an array");
    // Returned by reference, so the JSON must stay alive while the caller goes through the list.
    return member.Items();
}

Json ObjectWithoutNulls(Json::MemberList members) {
    // A null Value of an operation is dropped here too, and SyncOp::FromJson reads the absent
    // member back as null.
    std::erase_if(members, [](const Json::Member& member) { return member.second.IsNull(); });
    return Json::Object(std::move(members));
}

SyncOp NewOp(std::string_view kind) {
    // The id is made once, here. ToJson and FromJson only carry it along, so an operation that is
    // written out and read back is still the same one.
    return {.OpId = StringStoreIds::NewId(), .Kind = std::string(kind)};
}

}  // namespace

SyncNodeRecord SyncNodeRecord::FromJson(const Json& json) {
    RequireObject(json, "A node");
    return {
        .NodeId = Member(json, "node_id", &Json::AsString).value_or(""),
        .ParentId = Member(json, "parent_id", &Json::AsString).value_or(""),
        .Name = Member(json, "name", &Json::AsString).value_or(""),
        .IsFolder = Member(json, "is_folder", &Json::AsBool).value_or(false),
        .Content = Member(json, "content", &Json::AsString),
        .Deleted = Member(json, "deleted", &Json::AsBool).value_or(false),
        .ChangedAt = Member(json, "changed_at", &Json::AsInt64).value_or(0),
        .Version = Member(json, "version", &Json::AsInt64).value_or(0),
    };
}

Json SyncNodeRecord::ToJson() const {
    return ObjectWithoutNulls({
        {"node_id", NodeId},
        {"parent_id", ParentId},
        {"name", Name},
        {"is_folder", IsFolder},
        {"content", Content},
        {"deleted", Deleted},
        {"changed_at", ChangedAt},
        {"version", Version},
    });
}

bool SyncNodeRecord::SameContentAs(const SyncNodeRecord& other) const {
    // Ids, versions, times and the deleted mark do not count. The content of folders is ignored,
    // and for the rest a missing content equals an empty one.
    return ParentId == other.ParentId && Name == other.Name && IsFolder == other.IsFolder &&
           (IsFolder || Content.value_or("") == other.Content.value_or(""));
}

SyncOp SyncOp::Upsert(const SyncNodeRecord& node, UnixMs changedAt) {
    SyncOp op = NewOp(SyncOpKinds::UpsertNode);
    op.ChangedAt = changedAt;
    op.NodeId = node.NodeId;
    op.ParentId = node.ParentId;
    op.Name = node.Name;
    op.IsFolder = node.IsFolder;
    // Anything but a folder gets a content even when the node has none, since an unset one would
    // be left out of the JSON. A folder's content stays unset.
    if (!node.IsFolder) op.Content = node.Content.value_or("");
    return op;
}

SyncOp SyncOp::Delete(std::string nodeId, UnixMs changedAt) {
    SyncOp op = NewOp(SyncOpKinds::DeleteNode);
    op.ChangedAt = changedAt;
    op.NodeId = std::move(nodeId);
    return op;
}

SyncOp SyncOp::SetSetting(std::string key, Json value, UnixMs changedAt) {
    SyncOp op = NewOp(SyncOpKinds::SetSetting);
    op.ChangedAt = changedAt;
    op.Key = std::move(key);
    op.Value = std::move(value);
    return op;
}

SyncOp SyncOp::AddScore(std::int64_t delta) {
    SyncOp op = NewOp(SyncOpKinds::AddScore);
    op.Delta = delta;
    return op;
}

SyncOp SyncOp::FromJson(const Json& json) {
    RequireObject(json, "An operation");
    // Only the id and the kind fall back to empty strings. The other members stay unset when
    // absent, so that ToJson writes no member that was not there. The kind is not checked against
    // the known ones.
    return {
        .OpId = Member(json, "op_id", &Json::AsString).value_or(""),
        .Kind = Member(json, "kind", &Json::AsString).value_or(""),
        .ChangedAt = Member(json, "changed_at", &Json::AsInt64),
        .NodeId = Member(json, "node_id", &Json::AsString),
        .ParentId = Member(json, "parent_id", &Json::AsString),
        .Name = Member(json, "name", &Json::AsString),
        .IsFolder = Member(json, "is_folder", &Json::AsBool),
        .Content = Member(json, "content", &Json::AsString),
        .Key = Member(json, "key", &Json::AsString),
        .Value = json["value"],
        .Delta = Member(json, "delta", &Json::AsInt64),
    };
}

Json SyncOp::ToJson() const {
    return ObjectWithoutNulls({
        {"op_id", OpId},
        {"kind", Kind},
        {"changed_at", ChangedAt},
        {"node_id", NodeId},
        {"parent_id", ParentId},
        {"name", Name},
        {"is_folder", IsFolder},
        {"content", Content},
        {"key", Key},
        {"value", Value},
        {"delta", Delta},
    });
}

Json SyncOpsToJson(const std::vector<SyncOp>& ops) {
    Json list = Json::Array();
    for (const SyncOp& op : ops) list.Push(op.ToJson());
    return list;
}

Json SyncRequestDto::ToJson() const {
    Json json = Json::Object({{"device_id", DeviceId}, {"since_version", SinceVersion}});
    if (SinceVersionTag) json.Set("since_version_tag", *SinceVersionTag);
    return json.Set("ops", SyncOpsToJson(Ops));
}

std::optional<SyncResponseDto> SyncResponseDto::FromJson(const Json& json) {
    // Fits a reader for ReadAnswer, which passes null for a failed request: giving nothing, not
    // throwing, lets that failure keep its own reason.
    if (json.IsNull()) return std::nullopt;
    RequireObject(json, "The answer");
    // Some other service's "{}" must not count as a confirmation, which would empty the queue and the library.
    constexpr std::array kMembers{"version", "applied", "nodes", "settings", "total_score", "session_taken_over"};
    // One of the members is enough: {"version": 7} is read with defaults for the rest, while
    // {"status": "ok"} gives nothing.
    if (std::ranges::none_of(kMembers, [&](const char* name) { return json.Has(name); })) return std::nullopt;

    SyncResponseDto answer{
        .Version = Member(json, "version", &Json::AsInt64).value_or(0),
        .VersionTag = Member(json, "version_tag", &Json::AsString),
        .SinceVersion = Member(json, "since_version", &Json::AsInt64),
        .TotalScore = Member(json, "total_score", &Json::AsInt64).value_or(0),
        .SessionTakenOver = Member(json, "session_taken_over", &Json::AsBool).value_or(false),
    };
    for (const Json& node : ListMember(json, "nodes")) {
        // A null entry is skipped, but any other entry that is not an object throws and the whole
        // answer is lost.
        if (!node.IsNull()) answer.Nodes.push_back(SyncNodeRecord::FromJson(node));
    }
    for (const Json& setting : ListMember(json, "settings")) {
        // Only the time is checked for its type. The value may be of any type and is handed on as
        // it came.
        answer.Settings.push_back(
            {setting["key"].Text(), setting["value"], Member(setting, "changed_at", &Json::AsInt64).value_or(0)});
    }
    return answer;
}

}  // namespace vintaro

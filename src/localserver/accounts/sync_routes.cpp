// Sync of an account's library, settings and score: the device sends operations and gets back what has changed.
// The body is read outside the database's turn, and the operations applied and the answer gathered in short turns of
// their own. Each operation is applied once, so a request cut short between turns is simply sent again.
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include <fmt/core.h>

#include "base/clock.h"
#include "localserver/accounts/sessions.h"
#include "localserver/accounts/sync_bounds.h"
#include "localserver/http/fields.h"
#include "localserver/routes.h"
#include "localserver/storage/secrets.h"
#include "localserver/storage/storage_room.h"

namespace vintaro::localserver {
namespace {

constexpr Length kParentIdLength{0, kIdLength.max};
/// The game drops an operation once it was sent, so nothing that fits the request is refused for its size.
constexpr Length kAnyLength{0, kMaxBodyBytes};
/// Operations applied in one turn, and rows of the answer read in one: other requests get the turn in between.
constexpr std::size_t kOpsPerTurn = 100;
constexpr std::int64_t kRowsPerTurn = 500;
constexpr std::initializer_list<std::string_view> kKinds{"upsert_node", "delete_node", "set_setting", "add_score"};
/// The names of an account's latest versions that are kept. A device that last saw an older one is sent the whole
/// view, as one whose history the server no longer holds.
constexpr std::int64_t kKeptVersionTags = 10'000;
/// 128 random bits in hexadecimal.
constexpr std::size_t kTagLength = 32;

/// One operation as the request gives it, read whole before anything is stored.
struct Operation {
    std::string id;
    std::string kind;
    std::string nodeId;
    std::string parentId;
    std::string name;
    bool isFolder = false;
    std::optional<std::string> content;
    std::string key;
    std::string valueJson;
    UnixMs changedAt = 0;
    std::int64_t delta = 0;
};

/// Unix milliseconds as the game sends them, or UTC written with "Z" or an offset, as the API writes its times.
UnixMs ReadTime(const Fields& op, std::string_view name) {
    const Json& value = op.Any(name);
    if (value.IsInteger()) return *value.AsInt64();
    if (!value.IsNull() && !value.IsString()) throw Invalid(name, "must be a time", "wrong_type");
    if (value.IsNull()) throw Invalid(name, "is required", "missing");
    const std::optional<IsoTime> time = ParseIsoTime(value.Text());
    if (!time || !time->offset) throw Invalid(name, "must be a time in UTC, such as 2030-01-31T12:30:05Z");
    return time->Utc();
}

Operation ReadOperationMembers(const Fields& op) {
    Operation read{.id = op.Text("op_id", kIdLength), .kind = op.OneOf("kind", kKinds)};
    if (read.kind == "upsert_node") {
        read.nodeId = op.Text("node_id", kIdLength);
        read.isFolder = op.Has("is_folder") && op.Bool("is_folder");
        read.parentId = op.Has("parent_id") ? op.Text("parent_id", kParentIdLength) : "";
        read.name = op.Text("name", kAnyLength);
        if (!read.isFolder) read.content = op.Has("content") ? op.Text("content", kAnyLength) : "";
        read.changedAt = ReadTime(op, "changed_at");
    } else if (read.kind == "delete_node") {
        read.nodeId = op.Text("node_id", kIdLength);
        read.changedAt = ReadTime(op, "changed_at");
    } else if (read.kind == "set_setting") {
        read.key = op.Text("key", kIdLength);
        read.valueJson = op.Any("value").Dump();
        read.changedAt = ReadTime(op, "changed_at");
    } else {
        read.delta = op.Int("delta");
    }
    return read;
}

/// The refusal of one member of the operation at `index`, named by its place in the body.
Refusal InvalidAt(std::size_t index, const Refusal& refusal) {
    const Json inner = Json::Parse(refusal.ToResponse().body)["detail"];
    const std::string place = fmt::format("ops[{}]", index);
    Json entries = Json::Array();
    for (const Json& entry : inner.Items()) {
        Json loc = Json::Array({"body", "ops", static_cast<std::int64_t>(index)});
        const Json::ItemList& names = entry["loc"].Items();
        for (std::size_t i = 1; i < names.size(); ++i) loc.Push(names[i]);
        entries.Push(Json::Object({{"type", entry["type"]}, {"loc", loc}, {"msg", place + "." + entry["msg"].Text()}}));
    }
    if (entries.Items().empty()) {
        entries.Push(Json::Object({{"type", "wrong_type"},
                                   {"loc", Json::Array({"body", "ops", static_cast<std::int64_t>(index)})},
                                   {"msg", place + " must be an object"}}));
    }
    return {Status::Unprocessable, entries};
}

/// All or none: an operation that the server cannot read refuses the request before any is stored.
std::vector<Operation> ReadOperations(const Json::ItemList& operations) {
    std::vector<Operation> read;
    read.reserve(operations.size());
    for (std::size_t index = 0; index < operations.size(); ++index) {
        try {
            read.push_back(ReadOperationMembers(Fields(operations[index])));
        } catch (const Refusal& refusal) {
            throw InvalidAt(index, refusal);
        }
    }
    return read;
}

/// The operations of one request, which all get the same new version.
class Batch {
public:
    Batch(Database& db, PlayerId account, std::int64_t version) : db_(db), account_(account), version_(version) {}

    /// False for an operation that was seen before.
    bool Apply(const Operation& op) {
        if (db_.Exists("SELECT 1 FROM sync_seen_ops WHERE account_id = ? AND op_id = ?", {account_, op.id})) {
            return false;
        }
        if (op.kind == "upsert_node") {
            UpsertNode(op);
        } else if (op.kind == "delete_node") {
            DeleteNode(op.nodeId, op.changedAt);
        } else if (op.kind == "set_setting") {
            SetSetting(op);
        } else {
            AddScore(db_, account_, op.delta);
        }
        db_.Run("INSERT INTO sync_seen_ops (account_id, op_id) VALUES (?, ?)", {account_, op.id});
        return true;
    }

private:
    void UpsertNode(const Operation& op) {
        db_.Run(R"(INSERT INTO sync_nodes
                       (account_id, node_id, parent_id, name, is_folder, content, changed_at, version)
                   VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)
                   ON CONFLICT DO UPDATE
                   SET parent_id = ?3, name = ?4, is_folder = ?5, content = ?6, changed_at = ?7, version = ?8,
                       deleted = 0
                   WHERE changed_at <= ?7)",
                {account_, op.nodeId, op.parentId, op.name, op.isFolder, op.content, op.changedAt, version_});
    }

    void DeleteNode(const std::string& node, UnixMs changedAt) {
        const auto stored =
            db_.First("SELECT changed_at FROM sync_nodes WHERE account_id = ? AND node_id = ?", {account_, node});
        if (stored && stored->Int("changed_at") > changedAt) return;

        // A node never heard of gets its tombstone too, against an older upsert that is still on its way. Tombstones
        // have no parent, and UNION ends the walk in a cycle of parents.
        db_.Run(R"(WITH RECURSIVE doomed (node_id) AS (
                       VALUES (?2)
                       UNION
                       SELECT child.node_id FROM doomed CROSS JOIN sync_nodes child
                       WHERE child.account_id = ?1 AND child.parent_id = doomed.node_id)
                   INSERT INTO sync_nodes (account_id, node_id, deleted, changed_at, version)
                   SELECT ?1, node_id, 1, ?3, ?4 FROM doomed WHERE true
                   ON CONFLICT DO UPDATE SET parent_id = '', name = '', is_folder = 0, deleted = 1, content = NULL,
                                             changed_at = ?3, version = ?4)",
                {account_, node, changedAt, version_});
    }

    void SetSetting(const Operation& op) {
        db_.Run(R"(INSERT INTO sync_settings (account_id, key, value_json, changed_at, version)
                   VALUES (?1, ?2, ?3, ?4, ?5)
                   ON CONFLICT DO UPDATE SET value_json = ?3, changed_at = ?4, version = ?5 WHERE changed_at <= ?4)",
                {account_, op.key, op.valueJson, op.changedAt, version_});
    }

    Database& db_;
    PlayerId account_;
    std::int64_t version_;
};

/// One page of the nodes changed since `since`, from the key of the last one read; a node changed meanwhile has a new
/// version and comes later, so it is not missed.
struct NodePage {
    Json::ItemList nodes;
    std::int64_t lastVersion = 0;
    std::int64_t lastRow = 0;
    bool more = false;
};

NodePage NodesAfter(Database& db, PlayerId account, std::int64_t version, std::int64_t row) {
    NodePage page{.lastVersion = version, .lastRow = row};
    const auto rows = db.Query(
        R"(SELECT rowid, * FROM sync_nodes WHERE account_id = ?1 AND (version > ?2 OR (version = ?2 AND rowid > ?3))
           ORDER BY version, rowid LIMIT ?4)",
        {account, version, row, kRowsPerTurn});
    for (const Row& node : rows) {
        page.nodes.push_back(Json::Object({
            {"node_id", node.Text("node_id")},
            {"parent_id", node.Text("parent_id")},
            {"name", node.Text("name")},
            {"is_folder", node.Bool("is_folder")},
            {"content", node.IsNull("content") ? Json() : Json(node.Text("content"))},
            {"deleted", node.Bool("deleted")},
            {"changed_at", node.Int("changed_at")},
            {"version", node.Int("version")},
        }));
        page.lastVersion = node.Int("version");
        page.lastRow = node.Int("rowid");
    }
    page.more = static_cast<std::int64_t>(rows.size()) == kRowsPerTurn;
    return page;
}

Json SettingsSince(Database& db, PlayerId account, std::int64_t since) {
    Json settings = Json::Array();
    for (const Row& setting : db.Query(
             "SELECT * FROM sync_settings WHERE account_id = ? AND version > ? ORDER BY rowid", {account, since})) {
        settings.Push(Json::Object({
            {"key", setting.Text("key")},
            {"value", Json::Parse(setting.Text("value_json"))},
            {"changed_at", setting.Int("changed_at")},
            {"version", setting.Int("version")},
        }));
    }
    return settings;
}

void ForgetOldOperations(Database& db, PlayerId account, std::int64_t seen) {
    if (seen < kKeptOpIds + kForgetAtOnce) return;
    const std::int64_t forgotten = seen - kKeptOpIds;
    db.Run(R"(DELETE FROM sync_seen_ops WHERE seq IN
                  (SELECT seq FROM sync_seen_ops WHERE account_id = ?1 ORDER BY seq LIMIT ?2))",
           {account, forgotten});
    db.Run("UPDATE accounts SET seen_ops = seen_ops - ? WHERE id = ?", {forgotten, account});
}

/// Applies the operations under a version of their own. A library that they take past its bound refuses them, and
/// they leave no trace.
int ApplyInTurn(const Call& call, std::span<const Operation> operations) {
    const PlayerId account = RequireSessionForSync(call).account;
    const Row before =
        call.db.First("SELECT sync_version, library_bytes, seen_ops FROM accounts WHERE id = ?", {account}).value();
    const std::int64_t version = before.Int("sync_version") + 1;
    Batch batch(call.db, account, version);
    int applied = 0;
    for (const Operation& operation : operations) {
        if (batch.Apply(operation)) ++applied;
    }
    if (applied == 0) return 0;

    const std::int64_t libraryBytes =
        call.db.First("SELECT library_bytes FROM accounts WHERE id = ?", {account}).value().Int("library_bytes");
    // One that is past a bound can still shrink, or change within its size.
    const bool grows = libraryBytes > before.Int("library_bytes");
    if (grows && libraryBytes > kMaxLibraryBytes) {
        call.site.limitLog->Note("library per account", call.request.clientAddress);
        throw Refusal(Status::PayloadTooLarge, "Library full");
    }
    if (grows) RequireRoom(call.site);
    call.db.Run("UPDATE accounts SET sync_version = ?, seen_ops = seen_ops + ? WHERE id = ?",
                {version, applied, account});
    call.db.Run("INSERT INTO sync_versions (account_id, version, tag) VALUES (?, ?, ?)",
                {account, version, NewToken().substr(0, kTagLength)});
    call.db.Run("DELETE FROM sync_versions WHERE account_id = ? AND version <= ?",
                {account, version - kKeptVersionTags});
    ForgetOldOperations(call.db, account, before.Int("seen_ops") + applied);
    NoteActivity(call, account);
    return applied;
}

Fields ReadBatch(const Outside& call) {
    try {
        return Fields(call.request, BodySize::Large, kMaxValuesPerRequest);
    } catch (const Refusal& refusal) {
        if (refusal.ToResponse().status == Status::PayloadTooLarge) {
            call.site.limitLog->Note("values per sync", call.request.clientAddress);
        }
        throw;
    }
}

std::optional<std::string> TagOf(Database& db, PlayerId account, std::int64_t version) {
    const auto row = db.First("SELECT tag FROM sync_versions WHERE account_id = ? AND version = ?", {account, version});
    return row ? std::optional(row->Text("tag")) : std::nullopt;
}

/// The version that the answer follows. A device ahead of the server, whose database was restored from a backup or
/// whose own copy is damaged, would never again be sent what lies below its version; one that names a version that
/// this history made otherwise, or no longer names, saw a history that was lost, as after a restore that others have
/// synced past since. Both get the whole view. A device that names no version keeps the older rule.
std::int64_t AnswerSince(const Call& call, PlayerId account, std::int64_t asked,
                         const std::optional<std::string>& askedTag, std::int64_t versionBefore) {
    if (asked > versionBefore) return 0;
    if (asked > 0 && askedTag && TagOf(call.db, account, asked) != askedTag) return 0;
    return asked;
}

Response Sync(const Outside& call) {
    // Its head showed a live token before the body was read; the session may have ended since.
    const std::int64_t versionBefore = call.InTurn([](const Call& turn) {
        const PlayerId account = RequireSessionForSync(turn).account;
        return turn.db.First("SELECT sync_version FROM accounts WHERE id = ?", {account}).value().Int("sync_version");
    });
    const Fields body = ReadBatch(call);
    const std::int64_t asked = body.Int("since_version", 0);
    std::optional<std::string> askedTag;
    if (body.Has("since_version_tag")) askedTag = body.Text("since_version_tag", kIdLength);
    const Json::ItemList& list = body.List("ops");
    if (list.size() > kMaxOpsPerRequest) {
        call.site.limitLog->Note("operations per sync", call.request.clientAddress);
        throw Refusal(Status::PayloadTooLarge, "Too many operations");
    }
    const std::vector<Operation> operations = ReadOperations(list);

    int applied = 0;
    const std::span<const Operation> all(operations);
    for (std::size_t start = 0; start < all.size(); start += kOpsPerTurn) {
        const std::span<const Operation> part = all.subspan(start, std::min(kOpsPerTurn, all.size() - start));
        applied += call.InTurn([&](const Call& turn) { return ApplyInTurn(turn, part); });
    }

    bool takenOver = false;
    std::int64_t since = 0;
    Json answer = call.InTurn([&](const Call& turn) {
        const Session session = RequireSessionForSync(turn);
        takenOver = session.takenOver;
        since = AnswerSince(turn, session.account, asked, askedTag, versionBefore);
        Json head = Json::Object({{"applied", applied}, {"session_taken_over", session.takenOver}});
        // A displaced device may still hand in changes, but no longer sees the account; it learns only whether it
        // still holds what the server lost.
        head.Set("since_version", since);
        if (session.takenOver) return head;
        const std::int64_t version = turn.db.First("SELECT sync_version FROM accounts WHERE id = ?", {session.account})
                                         .value()
                                         .Int("sync_version");
        head.Set("version", version);
        if (const auto tag = TagOf(turn.db, session.account, version)) head.Set("version_tag", *tag);
        head.Set("settings", SettingsSince(turn.db, session.account, since));
        head.Set("total_score", TotalScore(turn.db, session.account));
        return head;
    });
    if (takenOver) return Response::Of(answer);

    Json::ItemList nodes;
    // Past every row of the version the caller has.
    NodePage page{.lastVersion = since, .lastRow = std::numeric_limits<std::int64_t>::max(), .more = true};
    while (page.more) {
        page = call.InTurn([&](const Call& turn) {
            return NodesAfter(turn.db, RequireSessionForSync(turn).account, page.lastVersion, page.lastRow);
        });
        std::ranges::move(page.nodes, std::back_inserter(nodes));
    }
    answer.Set("nodes", Json::Array(std::move(nodes)));
    return Response::Of(answer);
}

}  // namespace

void AddSyncRoutes(Router& router) {
    router.AddApi("POST", "/users/me/sync", Sync, Lane::Bulk, kMaxBodyBytes).NeedsAccount();
}

}  // namespace vintaro::localserver

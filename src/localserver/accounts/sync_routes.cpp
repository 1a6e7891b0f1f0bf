// Sync of an account's library, settings and score: the device sends operations and gets back what has changed.
#include "localserver/accounts/sessions.h"
#include "localserver/http/fields.h"
#include "localserver/routes.h"

namespace vintaro::localserver {
namespace {

constexpr Length kParentIdLength{0, kIdLength.max};
/// The game drops an operation once it was sent, so nothing that fits the request is refused for its size.
constexpr Length kAnyLength{0, kMaxBodyBytes};

/// The operations of one request, which all get the same new version. Each reads all its members before it writes,
/// so that a malformed one leaves no trace.
class Batch {
public:
    Batch(Database& db, PlayerId account, std::int64_t version) : db_(db), account_(account), version_(version) {}

    /// False for an operation that is malformed or was seen before.
    bool Apply(const Json& operation) {
        try {
            const Fields op(operation);
            const std::string& id = op.Text("op_id", kIdLength);
            if (db_.Exists("SELECT 1 FROM sync_seen_ops WHERE account_id = ? AND op_id = ?", {account_, id})) {
                return false;
            }
            Perform(op);
            db_.Run("INSERT INTO sync_seen_ops (account_id, op_id) VALUES (?, ?)", {account_, id});
            return true;
        } catch (const Refusal&) {
            return false;
        }
    }

private:
    void Perform(const Fields& op) {
        const std::string& kind = op.Any("kind").Text();
        if (kind == "upsert_node") {
            UpsertNode(op);
        } else if (kind == "delete_node") {
            DeleteNode(op.Text("node_id", kIdLength), op.Int("changed_at"));
        } else if (kind == "set_setting") {
            SetSetting(op);
        } else if (kind == "add_score") {
            AddScore(db_, account_, op.Int("delta"));
        } else {
            throw Invalid("kind", "is unknown");
        }
    }

    void UpsertNode(const Fields& op) {
        const bool isFolder = op.Has("is_folder") && op.Bool("is_folder");
        const std::string parent = op.Has("parent_id") ? op.Text("parent_id", kParentIdLength) : "";
        std::optional<std::string> content;
        if (!isFolder) content = op.Has("content") ? op.Text("content", kAnyLength) : "";

        db_.Run(R"(INSERT INTO sync_nodes
                       (account_id, node_id, parent_id, name, is_folder, content, changed_at, version)
                   VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)
                   ON CONFLICT DO UPDATE
                   SET parent_id = ?3, name = ?4, is_folder = ?5, content = ?6, changed_at = ?7, version = ?8,
                       deleted = 0
                   WHERE changed_at <= ?7)",
                {account_, op.Text("node_id", kIdLength), parent, op.Text("name", kAnyLength), isFolder, content,
                 op.Int("changed_at"), version_});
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
                   REPLACE INTO sync_nodes (account_id, node_id, deleted, changed_at, version)
                   SELECT ?1, node_id, 1, ?3, ?4 FROM doomed)",
                {account_, node, changedAt, version_});
    }

    void SetSetting(const Fields& op) {
        db_.Run(R"(INSERT INTO sync_settings (account_id, key, value_json, changed_at, version)
                   VALUES (?1, ?2, ?3, ?4, ?5)
                   ON CONFLICT DO UPDATE SET value_json = ?3, changed_at = ?4, version = ?5 WHERE changed_at <= ?4)",
                {account_, op.Text("key", kIdLength), op.Any("value").Dump(), op.Int("changed_at"), version_});
    }

    Database& db_;
    PlayerId account_;
    std::int64_t version_;
};

Json NodesSince(Database& db, PlayerId account, std::int64_t since) {
    Json nodes = Json::Array();
    for (const Row& node :
         db.Query("SELECT * FROM sync_nodes WHERE account_id = ? AND version > ? ORDER BY version, rowid",
                  {account, since})) {
        nodes.Push(Json::Object({
            {"node_id", node.Text("node_id")},
            {"parent_id", node.Text("parent_id")},
            {"name", node.Text("name")},
            {"is_folder", node.Bool("is_folder")},
            {"content", node.IsNull("content") ? Json() : Json(node.Text("content"))},
            {"deleted", node.Bool("deleted")},
            {"changed_at", node.Int("changed_at")},
            {"version", node.Int("version")},
        }));
    }
    return nodes;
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

Response Sync(const Call& call) {
    const Session session = RequireSessionForSync(call);
    const PlayerId account = session.account;
    const Fields body(call.request, BodySize::Large);
    const std::int64_t since = body.Int("since_version", 0);

    std::int64_t version =
        call.db.First("SELECT sync_version FROM accounts WHERE id = ?", {account}).value().Int("sync_version");
    Batch batch(call.db, account, version + 1);
    int applied = 0;
    for (const Json& operation : body.List("ops")) {
        if (batch.Apply(operation)) ++applied;
    }
    if (applied > 0) {
        ++version;
        call.db.Run("UPDATE accounts SET sync_version = ? WHERE id = ?", {version, account});
        NoteActivity(call, account);
    }

    Json answer = Json::Object({{"applied", applied}, {"session_taken_over", session.takenOver}});
    // A displaced device may still hand in changes, but no longer sees the account.
    if (!session.takenOver) {
        answer.Set("version", version);
        answer.Set("nodes", NodesSince(call.db, account, since));
        answer.Set("settings", SettingsSince(call.db, account, since));
        answer.Set("total_score", TotalScore(call.db, account));
    }
    return Response::Of(answer);
}

}  // namespace

void AddSyncRoutes(Router& router) {
    router.AddApi("POST", "/users/me/sync", Sync, kMaxBodyBytes);
}

}  // namespace vintaro::localserver

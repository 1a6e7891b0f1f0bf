// Sync of an account's library, settings and score: the device sends operations and gets back what has changed.
// The body is read outside the database's turn, and the operations applied and the answer gathered in short turns of
// their own. Each operation is applied once, so a request cut short between turns is simply sent again.
#include <algorithm>
#include <iterator>
#include <limits>
#include <span>

#include "localserver/accounts/sessions.h"
#include "localserver/accounts/sync_bounds.h"
#include "localserver/http/fields.h"
#include "localserver/routes.h"
#include "localserver/storage/storage_room.h"

namespace vintaro::localserver {
namespace {

constexpr Length kParentIdLength{0, kIdLength.max};
/// The game drops an operation once it was sent, so nothing that fits the request is refused for its size.
constexpr Length kAnyLength{0, kMaxBodyBytes};
/// Operations applied in one turn, and rows of the answer read in one: other requests get the turn in between.
constexpr std::size_t kOpsPerTurn = 100;
constexpr std::int64_t kRowsPerTurn = 500;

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
                   INSERT INTO sync_nodes (account_id, node_id, deleted, changed_at, version)
                   SELECT ?1, node_id, 1, ?3, ?4 FROM doomed WHERE true
                   ON CONFLICT DO UPDATE SET parent_id = '', name = '', is_folder = 0, deleted = 1, content = NULL,
                                             changed_at = ?3, version = ?4)",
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
int ApplyInTurn(const Call& call, std::span<const Json> operations) {
    const PlayerId account = RequireSessionForSync(call).account;
    const Row before =
        call.db.First("SELECT sync_version, library_bytes, seen_ops FROM accounts WHERE id = ?", {account}).value();
    const std::int64_t version = before.Int("sync_version") + 1;
    Batch batch(call.db, account, version);
    int applied = 0;
    for (const Json& operation : operations) {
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

Response Sync(const Outside& call) {
    // Its head showed a live token before the body was read; the session may have ended since.
    const std::int64_t versionBefore = call.InTurn([](const Call& turn) {
        const PlayerId account = RequireSessionForSync(turn).account;
        return turn.db.First("SELECT sync_version FROM accounts WHERE id = ?", {account}).value().Int("sync_version");
    });
    const Fields body = ReadBatch(call);
    // A device that is ahead of the server, whose database was restored from a backup or whose own copy is damaged,
    // would never again be sent what lies below its version: it gets the whole view.
    const std::int64_t asked = body.Int("since_version", 0);
    const std::int64_t since = asked > versionBefore ? 0 : asked;
    const Json::ItemList& operations = body.List("ops");
    if (operations.size() > kMaxOpsPerRequest) {
        call.site.limitLog->Note("operations per sync", call.request.clientAddress);
        throw Refusal(Status::PayloadTooLarge, "Too many operations");
    }

    int applied = 0;
    const std::span<const Json> all(operations);
    for (std::size_t start = 0; start < all.size(); start += kOpsPerTurn) {
        const std::span<const Json> part = all.subspan(start, std::min(kOpsPerTurn, all.size() - start));
        applied += call.InTurn([&](const Call& turn) { return ApplyInTurn(turn, part); });
    }

    bool takenOver = false;
    Json answer = call.InTurn([&](const Call& turn) {
        const Session session = RequireSessionForSync(turn);
        takenOver = session.takenOver;
        Json head = Json::Object({{"applied", applied}, {"session_taken_over", session.takenOver}});
        // A displaced device may still hand in changes, but no longer sees the account.
        if (session.takenOver) return head;
        const Row account = turn.db.First("SELECT sync_version FROM accounts WHERE id = ?", {session.account}).value();
        head.Set("version", account.Int("sync_version"));
        head.Set("since_version", since);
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

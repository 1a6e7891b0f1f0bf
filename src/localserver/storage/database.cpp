/*
 * Opens the server's SQLite file, brings its tables up to date and runs SQL on it. The constructor
 * checks the file before changing anything, then creates or migrates the tables in one
 * transaction. Run, Insert, Query and First all go through Connection::Prepare, which keeps one
 * compiled statement per SQL text, and rows come back as copies that outlive the statement.
 * Failures are exceptions, which IsDamage and IsNewer tell apart; a Transaction left without
 * Commit rolls back.
 */
#include "localserver/storage/database.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include "base/log.h"
#include "localserver/storage/schema.h"

namespace vintaro::localserver {
namespace {

constexpr int kBusyTimeoutMs = 5000;

// Parameters count from 1. An argument that is neither number, text nor blob is bound as NULL.
void Bind(SQLite::Statement& statement, int index, const SqlArgument& argument) {
    if (const auto* number = std::get_if<std::int64_t>(&argument.value)) {
        statement.bind(index, *number);
    } else if (const auto* text = std::get_if<std::string_view>(&argument.value)) {
        statement.bind(index, std::string(*text));
    } else if (const auto* blob = std::get_if<Blob>(&argument.value)) {
        statement.bind(index, blob->bytes.data(), static_cast<int>(blob->bytes.size()));
    } else {
        statement.bind(index);
    }
}

// Everything that is neither null nor an integer comes back as a string, blobs and real numbers
// included.
Row::Value Read(const SQLite::Column& column) {
    if (column.isNull()) {
        return {};
    }
    if (column.isInteger()) {
        return static_cast<std::int64_t>(column.getInt64());
    }
    return column.getString();
}

/// A file of a newer server: refused as a damaged one is, since this server cannot read it, but told apart, since the
/// newer server can.
class NewerDatabase final : public SQLite::Exception {
public:
    // The code makes IsDamage true for this error as well, so only IsNewer singles it out.
    explicit NewerDatabase(const std::string& file)
        : SQLite::Exception(file + " was written by a newer server", SQLITE_NOTADB) {}
};

/// Reads the whole file's structure without writing to it, so that a damaged one is refused before anything is stored
/// in it. A file of ours that is not new says which version of the tables it has, and holds the first of them.
void RequireSound(SQLite::Database& sqlite, const std::filesystem::path& file) {
    // Until it is found sound, closing it must not write what a killed server left in its log into the file.
    std::error_code error;
    // For a missing log, file_size returns the largest value and sets `error`, so the size alone
    // would not do.
    const bool hasLog = std::filesystem::file_size(file.string() + "-wal", error) > 0 && !error;
    if (hasLog) sqlite3_db_config(sqlite.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const std::string verdict = sqlite.execAndGet("PRAGMA quick_check(1)").getString();
    if (verdict != "ok") throw SQLite::Exception(file.string() + " is damaged: " + verdict, SQLITE_CORRUPT);
    const int version = sqlite.execAndGet("PRAGMA user_version").getInt();
    const bool hasTables = sqlite.execAndGet("SELECT count(*) FROM sqlite_schema").getInt() > 0;
    const bool hasOurs = sqlite.tableExists("players");
    // Version 0 is right only for a file without tables, which is new; any other version must come
    // with "players".
    if (version == 0 ? hasTables : !hasOurs) {
        throw SQLite::Exception(file.string() + " holds another program's tables", SQLITE_NOTADB);
    }
    if (version > kSchemaVersion) {
        throw NewerDatabase(file.string());
    }
    // Reached only by a sound file. When a check above throws, the setting still holds while the
    // connection closes.
    if (hasLog) sqlite3_db_config(sqlite.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

}  // namespace

bool IsDamage(const std::exception& error) {
    const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error);
    if (sqlite == nullptr) return false;
    // Extended codes keep the primary one in their low byte.
    constexpr int kPrimaryCode = 0xff;
    const int code = sqlite->getErrorCode() & kPrimaryCode;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

bool IsNewer(const std::exception& error) {
    return dynamic_cast<const NewerDatabase*>(&error) != nullptr;
}

// Once the file is found to exist, failing to open or read it counts as holding players, so a
// damaged file is not taken for an empty one.
bool HoldsPlayers(const std::filesystem::path& file) {
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return false;
    try {
        SQLite::Database sqlite(file.string(), SQLite::OPEN_READONLY);
        // A file that the last start only began, with no tables yet, holds no player either.
        if (sqlite.execAndGet("SELECT count(*) FROM sqlite_schema").getInt() == 0) return false;
        return sqlite.execAndGet("SELECT EXISTS (SELECT 1 FROM players)").getInt() != 0;
    } catch (const std::exception&) {
        return true;
    }
}

void DamageNote::Note(const std::exception& error) {
    // Only the first caller gets false from the exchange, so the error is logged once even when
    // several threads meet it.
    if (noted_.exchange(true)) return;
    Log::Error("Server: the database is damaged: {}. Stop the server, then put back a copy or move the file away.",
               error.what());
}

Row::Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

// The first column of that name wins. An unknown name is a mistake in the calling code, not in the
// data, hence the logic_error.
const Row::Value& Row::At(std::string_view column) const {
    const auto found = std::find(columns_->begin(), columns_->end(), column);
    if (found == columns_->end()) {
        throw std::logic_error("The query has no column " + std::string(column));
    }
    return values_[static_cast<std::size_t>(found - columns_->begin())];
}

// A value that is not null must be an integer; std::get throws on text.
std::optional<std::int64_t> Row::OptionalInt(std::string_view column) const {
    return IsNull(column) ? std::nullopt : std::optional(std::get<std::int64_t>(At(column)));
}

// Null and empty text both read as "", so a caller that must tell them apart asks IsNull.
std::string Row::Text(std::string_view column) const {
    return IsNull(column) ? std::string() : std::get<std::string>(At(column));
}

bool Row::IsNull(std::string_view column) const {
    return std::holds_alternative<std::monostate>(At(column));
}

struct Database::Connection {
    explicit Connection(const std::filesystem::path& file)
        : sqlite(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMs) {}

    SQLite::Statement& Prepare(const char* sql, Arguments arguments) {
        // Compiles the SQL only the first time. References into an unordered_map survive its
        // growth, so the result stays valid as others are added.
        SQLite::Statement& statement = statements.try_emplace(sql, sqlite, sql).first->second;
        // After a failed run, a reset reports that old error again; tryReset returns it instead of
        // throwing, so the statement can be used anew. Earlier bindings survive a reset, so the
        // arguments must cover every parameter.
        statement.tryReset();
        int index = 0;
        for (const SqlArgument& argument : arguments) {
            Bind(statement, ++index, argument);
        }
        return statement;
    }

    // Declared before the statements so that it is destroyed after them: they must be finalized
    // before their connection closes.
    SQLite::Database sqlite;
    std::unordered_map<std::string, SQLite::Statement> statements;
};

Database::Database(const std::filesystem::path& file, Durability durability)
    : connection_(std::make_unique<Connection>(file)) {
    SQLite::Database& sqlite = connection_->sqlite;
    RequireSound(sqlite, file);
    sqlite.exec(durability == Durability::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF");
    // Set before the transaction begins, since SQLite cannot switch to WAL inside one and ignores
    // foreign_keys there.
    sqlite.exec("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON");

    // Takes the write lock before the version is read, so two servers starting at once cannot both
    // migrate. A step that fails undoes the earlier ones, and the file keeps its old version.
    Transaction transaction(*this);
    const int version = sqlite.execAndGet("PRAGMA user_version").getInt();
    if (version == 0) {
        sqlite.exec(kSchema);
    } else {
        // Entry `step - 1` leads from version `step` to the next: from 3 to 5, entries 2 and 3
        // run.
        for (int step = version; step < kSchemaVersion; ++step) sqlite.exec(kMigrations[step - 1]);
    }
    if (version != kSchemaVersion) sqlite.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    transaction.Commit();
}

Database::~Database() = default;

int Database::Run(const char* sql, Arguments arguments) {
    return connection_->Prepare(sql, arguments).exec();
}

// The rowid is the connection's last one, so an INSERT that adds no row, as OR IGNORE may, yields
// that of an earlier insert.
std::int64_t Database::Insert(const char* sql, Arguments arguments) {
    Run(sql, arguments);
    return connection_->sqlite.getLastInsertRowid();
}

// Reads the result to its end before returning, so the cached statement is free for the next call.
// All rows share one list of column names.
std::vector<Row> Database::Query(const char* sql, Arguments arguments) {
    SQLite::Statement& statement = connection_->Prepare(sql, arguments);
    const int columnCount = statement.getColumnCount();
    const auto columns = std::make_shared<std::vector<std::string>>();
    for (int column = 0; column < columnCount; ++column) {
        columns->emplace_back(statement.getColumnName(column));
    }

    std::vector<Row> rows;
    while (statement.executeStep()) {
        std::vector<Row::Value> values;
        values.reserve(columns->size());
        for (int column = 0; column < columnCount; ++column) {
            values.push_back(Read(statement.getColumn(column)));
        }
        rows.emplace_back(columns, std::move(values));
    }
    return rows;
}

// Still reads every row, so a query that may match many should carry its own LIMIT.
std::optional<Row> Database::First(const char* sql, Arguments arguments) {
    std::vector<Row> rows = Query(sql, arguments);
    return rows.empty() ? std::nullopt : std::optional(std::move(rows.front()));
}

// Counts the pages of the database, free ones included, but not its log: 1000 pages of 4096 bytes
// make 4096000.
std::uint64_t Database::Bytes() {
    const Row row =
        First("SELECT page_count * page_size AS bytes FROM pragma_page_count(), pragma_page_size()").value();
    return static_cast<std::uint64_t>(row.Int("bytes"));
}

// Copies the log into the database file and cuts it to zero length. A failure, such as a reader
// still using the log, is passed over.
void Database::EmptyJournal() {
    connection_->sqlite.tryExec("PRAGMA wal_checkpoint(TRUNCATE)");
}

Transaction::Transaction(Database& database) : database_(database) {
    // IMMEDIATE takes the write lock now, waiting up to kBusyTimeoutMs, rather than at the first
    // write, where it could fail halfway. Transactions do not nest: a second BEGIN throws.
    database_.Run("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!committed_) {
        // After some errors, such as a full disk, SQLite has rolled back already and this one fails.
        database_.connection_->sqlite.tryExec("ROLLBACK");
    }
}

void Transaction::Commit() {
    database_.Run("COMMIT");
    // Set only after COMMIT succeeded; if that throws, the destructor still rolls back.
    committed_ = true;
}

}  // namespace vintaro::localserver

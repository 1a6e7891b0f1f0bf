#include "support/test_server_damage.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <sqlite3.h>

namespace vintaro::test {
namespace {

/// A connection of the test's own, beside any that a server holds.
class Connection {
public:
    explicit Connection(const std::string& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("Cannot open " + file);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Run(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    /// Its log is left as it stands when it closes, rather than written into the file and removed.
    void KeepLogOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
    std::int64_t Number(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        const bool found = sqlite3_step(statement) == SQLITE_ROW;
        const std::int64_t number = found ? sqlite3_column_int64(statement, 0) : 0;
        sqlite3_finalize(statement);
        if (!found) throw std::runtime_error("Nothing for " + sql);
        return number;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

void DamageTables(const std::string& file, std::initializer_list<std::string_view> tables) {
    std::vector<std::int64_t> pages;
    std::int64_t pageSize = 0;
    {
        // A commit through a connection of its own makes a running server's connection drop the pages that it
        // holds, and the checkpoint moves every page into the file itself, where the damage goes.
        Connection database(file);
        pageSize = database.Number("PRAGMA page_size");
        for (const std::string_view table : tables) {
            pages.push_back(
                database.Number("SELECT rootpage FROM sqlite_schema WHERE name = '" + std::string(table) + "'"));
        }
        database.Run("PRAGMA user_version = " + std::to_string(database.Number("PRAGMA user_version")));
        database.Run("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string garbage(static_cast<std::size_t>(pageSize), '\xA5');
    for (const std::int64_t page : pages) {
        if (page <= 1) throw std::invalid_argument("The first page holds the header");
        stream.seekp((page - 1) * pageSize);
        stream.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    stream.flush();
    if (!stream) throw std::runtime_error("Cannot damage " + file);
}

void LeaveUnwrittenLog(const std::string& file) {
    Connection database(file);
    database.Run("PRAGMA journal_mode = WAL");
    database.KeepLogOnClose();
    database.Run("PRAGMA user_version = " + std::to_string(database.Number("PRAGMA user_version")));
}

void WriteForeignDatabase(const std::string& file) {
    Connection database(file);
    database.Run("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('Buy milk')");
}

}  // namespace vintaro::test

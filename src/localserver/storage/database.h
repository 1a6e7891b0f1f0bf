// The server's SQLite file behind prepared statements: SQL is always a literal and every value is bound.
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vintaro::localserver {

/// Bytes to be bound as a BLOB instead of as text.
struct Blob {
    std::string_view bytes;
};

/// One argument of a statement. It only refers to text, so it must not outlive the expression it is written in.
struct SqlArgument {
    SqlArgument(std::integral auto number) : value(static_cast<std::int64_t>(number)) {}
    SqlArgument(std::string_view text) : value(text) {}
    SqlArgument(const std::string& text) : value(std::string_view(text)) {}
    SqlArgument(const char* text) : value(std::string_view(text)) {}
    SqlArgument(Blob blob) : value(blob) {}
    template <class T>
    SqlArgument(const std::optional<T>& optional) {
        if (optional) {
            value = SqlArgument(*optional).value;
        }
    }

    std::variant<std::monostate, std::int64_t, std::string_view, Blob> value;
};

/// One result row, read by column name. NULL reads as 0, false or the empty text.
class Row {
public:
    using Value = std::variant<std::monostate, std::int64_t, std::string>;

    Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values);

    std::optional<std::int64_t> OptionalInt(std::string_view column) const;
    std::int64_t Int(std::string_view column) const { return OptionalInt(column).value_or(0); }
    bool Bool(std::string_view column) const { return Int(column) != 0; }
    std::string Text(std::string_view column) const;
    bool IsNull(std::string_view column) const;

private:
    const Value& At(std::string_view column) const;

    std::shared_ptr<const std::vector<std::string>> columns_;
    std::vector<Value> values_;
};

/// Whether a commit waits until the disk has it.
enum class Durability { Full, None };

/// One connection; its callers take turns. Failures throw.
class Database {
public:
    using Arguments = std::initializer_list<SqlArgument>;

    /// Opens the file, creating it and its tables when it is new. A file that is damaged, that holds another program's
    /// tables or that a newer server wrote, throws a damage (`IsDamage`, and `IsNewer` for the last) and is left as it
    /// was.
    Database(const std::filesystem::path& file, Durability durability);
    ~Database();

    /// Returns the number of rows changed.
    int Run(const char* sql, Arguments arguments = {});
    /// Returns the id of the new row.
    std::int64_t Insert(const char* sql, Arguments arguments = {});
    std::vector<Row> Query(const char* sql, Arguments arguments = {});
    std::optional<Row> First(const char* sql, Arguments arguments = {});
    bool Exists(const char* sql, Arguments arguments = {}) { return First(sql, arguments).has_value(); }

    /// The size of the file as of the last commit: its pages, free ones included.
    std::uint64_t Bytes();
    /// Writes what the write-ahead log holds into the file and empties the log's file, which otherwise keeps its
    /// largest size; outside a transaction. Does nothing where it cannot, such as on a full disk.
    void EmptyJournal();

private:
    friend class Transaction;
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

/// Whether the error is SQLite's finding that the file is damaged or no database of ours, or one written by a newer
/// server.
bool IsDamage(const std::exception& error);
/// Whether the error is the finding that a newer server wrote the file, which this one cannot read.
bool IsNewer(const std::exception& error);

/// Whether the file holds a player, read without writing to it. True where it cannot be read, so that whatever is wrong
/// with it is found where it is opened.
bool HoldsPlayers(const std::filesystem::path& file);

/// Notes, across threads, that the database was found damaged while the server runs. The first finding is logged, and
/// the rest only noted, since every request that reads the damaged pages finds it again.
class DamageNote {
public:
    /// For an error that `IsDamage`.
    void Note(const std::exception& error);
    bool Noted() const { return noted_; }

private:
    std::atomic<bool> noted_ = false;
};

/// Rolls back unless it was committed.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& database_;
    bool committed_ = false;
};

}  // namespace vintaro::localserver

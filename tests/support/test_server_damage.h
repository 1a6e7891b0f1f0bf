// Damages a server's database as a failing disk would, for tests of what the server and the game make of it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vintaro::test {

/// Overwrites the pages of the named tables in the database file, leaving its first page whole. A server that has the
/// file open reads the damage at its next request, as it would read a disk that went bad under it.
void DamageTables(const std::string& file, std::initializer_list<std::string_view> tables);

/// Leaves a change in the database's log that is not yet in the file itself, as a server that was killed leaves it.
void LeaveUnwrittenLog(const std::string& file);

/// A sound SQLite file whose tables are another program's.
void WriteForeignDatabase(const std::string& file);

}  // namespace vintaro::test

// The server's tables. Times are UTC Unix milliseconds. An id that a client may keep is AUTOINCREMENT, so that it is
// never handed out twice. Columns ending in _key hold the case-folded form of their neighbour.
#pragma once

#include <iterator>

namespace vintaro::localserver {

/// Shared by the schema and the migration that brought them.
#define VINTARO_LIBRARY_SIZE_TRIGGERS \
    R"sql(
-- library_bytes counts the ids, names, contents and settings that an account stores, tombstones included, so that
-- each sync can hold it to its bound without reading the library. A tombstone is an update, since REPLACE would not
-- run the triggers.
CREATE TRIGGER sync_nodes_added AFTER INSERT ON sync_nodes BEGIN
    UPDATE accounts SET library_bytes = library_bytes + length(CAST(NEW.node_id AS BLOB))
        + length(CAST(NEW.name AS BLOB)) + coalesce(length(CAST(NEW.content AS BLOB)), 0) WHERE id = NEW.account_id;
END;
CREATE TRIGGER sync_nodes_changed AFTER UPDATE ON sync_nodes BEGIN
    UPDATE accounts SET library_bytes = library_bytes - length(CAST(OLD.name AS BLOB))
        - coalesce(length(CAST(OLD.content AS BLOB)), 0) + length(CAST(NEW.name AS BLOB))
        + coalesce(length(CAST(NEW.content AS BLOB)), 0) WHERE id = NEW.account_id;
END;
CREATE TRIGGER sync_nodes_removed AFTER DELETE ON sync_nodes BEGIN
    UPDATE accounts SET library_bytes = library_bytes - length(CAST(OLD.node_id AS BLOB))
        - length(CAST(OLD.name AS BLOB)) - coalesce(length(CAST(OLD.content AS BLOB)), 0) WHERE id = OLD.account_id;
END;
CREATE TRIGGER sync_settings_added AFTER INSERT ON sync_settings BEGIN
    UPDATE accounts SET library_bytes = library_bytes + length(CAST(NEW.key AS BLOB))
        + length(CAST(NEW.value_json AS BLOB)) WHERE id = NEW.account_id;
END;
CREATE TRIGGER sync_settings_changed AFTER UPDATE ON sync_settings BEGIN
    UPDATE accounts SET library_bytes = library_bytes - length(CAST(OLD.key AS BLOB))
        - length(CAST(OLD.value_json AS BLOB)) + length(CAST(NEW.key AS BLOB))
        + length(CAST(NEW.value_json AS BLOB)) WHERE id = NEW.account_id;
END;
CREATE TRIGGER sync_settings_removed AFTER DELETE ON sync_settings BEGIN
    UPDATE accounts SET library_bytes = library_bytes - length(CAST(OLD.key AS BLOB))
        - length(CAST(OLD.value_json AS BLOB)) WHERE id = OLD.account_id;
END;
)sql"

/// Shared by the schema and the migration that brought it.
#define VINTARO_KNOWN_DEVICES \
    R"sql(
-- The devices that have logged in to an account, each by the digest of the token that its latest login gave it. A
-- login that brings its token is counted by the device rather than by its address.
CREATE TABLE known_devices (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
    token_hash TEXT NOT NULL UNIQUE,
    issued_at INTEGER NOT NULL
);
CREATE INDEX known_devices_by_account ON known_devices (account_id);
)sql"

#define VINTARO_SYNC_VERSIONS \
    R"sql(
-- What each sync version of an account was given as its name when it was made. A copy of the database that is put
-- back brings the names of the versions it had, and the versions made after it are named anew, so a device that names
-- the version it last saw finds out whether the server's history is still the one it saw.
CREATE TABLE sync_versions (
    account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
    version INTEGER NOT NULL,
    tag TEXT NOT NULL,
    PRIMARY KEY (account_id, version)
) WITHOUT ROWID;
)sql"

/// Shared by the schema and the migration that brought it.
#define VINTARO_NAME_LOOKS \
    R"sql(
-- What readers see of a user name (LookOf), so that a new name cannot look like another. Not unique: two names that
-- were stored before they were compared so both stay. The server fills in the look of each account without one when
-- it starts, since SQL cannot compute it.
CREATE INDEX accounts_by_name_look ON accounts (name_look);
)sql"

/// The tables as they are now, for a new file.
inline constexpr const char* kSchema = R"sql(
-- A player is either anonymous or an account. The name is the long name or the user name.
CREATE TABLE players (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    total_score INTEGER NOT NULL DEFAULT 0,
    last_activity_at INTEGER NOT NULL
);
CREATE TABLE anonymous_players (
    id INTEGER PRIMARY KEY REFERENCES players ON DELETE CASCADE,
    installation_id TEXT NOT NULL UNIQUE,
    short_name TEXT NOT NULL
);
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY REFERENCES players ON DELETE CASCADE,
    username_key TEXT NOT NULL UNIQUE,
    email TEXT NOT NULL,
    email_key TEXT NOT NULL UNIQUE,
    email_verified INTEGER NOT NULL DEFAULT 0,
    pending_email TEXT,
    pending_email_key TEXT,
    password_hash TEXT NOT NULL,
    terms_version TEXT,
    terms_accepted_at INTEGER,
    newsletter_opt_in INTEGER NOT NULL DEFAULT 0,
    sync_version INTEGER NOT NULL DEFAULT 0,
    library_bytes INTEGER NOT NULL DEFAULT 0,
    seen_ops INTEGER NOT NULL DEFAULT 0,
    name_look TEXT
);
)sql" VINTARO_NAME_LOOKS R"sql(
-- An account can have several live codes of one purpose, so that asking for another does not void the last.
CREATE TABLE mailed_codes (
    account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
    purpose TEXT NOT NULL,
    code_hash TEXT NOT NULL UNIQUE,
    expires_at INTEGER NOT NULL
);
CREATE INDEX mailed_codes_by_account ON mailed_codes (account_id, purpose);
-- The last mail of each kind to each address, while it holds back the next.
CREATE TABLE mail_sent (
    address_key TEXT NOT NULL,
    kind TEXT NOT NULL,
    sent_at INTEGER NOT NULL,
    PRIMARY KEY (address_key, kind)
) WITHOUT ROWID;
CREATE INDEX mail_sent_by_time ON mail_sent (sent_at);
CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
    device_id TEXT NOT NULL,
    taken_over INTEGER NOT NULL DEFAULT 0,
    UNIQUE (account_id, device_id)
);
CREATE TABLE token_pairs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    session_id INTEGER NOT NULL REFERENCES sessions ON DELETE CASCADE,
    access_hash TEXT NOT NULL UNIQUE,
    refresh_hash TEXT NOT NULL UNIQUE,
    issued_at INTEGER NOT NULL
);
CREATE INDEX token_pairs_by_session ON token_pairs (session_id);
)sql" VINTARO_KNOWN_DEVICES VINTARO_SYNC_VERSIONS R"sql(

CREATE TABLE sync_nodes (
    account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
    node_id TEXT NOT NULL,
    parent_id TEXT NOT NULL DEFAULT '',
    name TEXT NOT NULL DEFAULT '',
    is_folder INTEGER NOT NULL DEFAULT 0,
    deleted INTEGER NOT NULL DEFAULT 0,
    changed_at INTEGER NOT NULL,
    version INTEGER NOT NULL,
    content TEXT,
    PRIMARY KEY (account_id, node_id)
);
CREATE INDEX sync_nodes_by_parent ON sync_nodes (account_id, parent_id);
CREATE INDEX sync_nodes_by_version ON sync_nodes (account_id, version);
CREATE TABLE sync_settings (
    account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
    key TEXT NOT NULL,
    value_json TEXT NOT NULL,
    changed_at INTEGER NOT NULL,
    version INTEGER NOT NULL,
    PRIMARY KEY (account_id, key)
);
)sql" VINTARO_LIBRARY_SIZE_TRIGGERS R"sql(
-- The latest operations of each account, oldest first by seq; accounts.seen_ops counts them.
CREATE TABLE sync_seen_ops (
    seq INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
    op_id TEXT NOT NULL,
    UNIQUE (account_id, op_id)
);
CREATE INDEX sync_seen_ops_by_account ON sync_seen_ops (account_id);

CREATE TABLE short_links (
    short_id TEXT PRIMARY KEY,
    target_hash TEXT NOT NULL UNIQUE,
    target TEXT NOT NULL
);
CREATE TABLE solved_games (
    game_id TEXT PRIMARY KEY,
    task_json TEXT NOT NULL,
    solution_json TEXT NOT NULL,
    solution_value INTEGER NOT NULL,
    solve_count INTEGER NOT NULL DEFAULT 1
);

-- A built-in picture has no png. An uploaded one without an owner was deleted and only stays for the awards it is on.
CREATE TABLE prize_images (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    code TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    rating INTEGER NOT NULL DEFAULT 0,
    owner_id INTEGER REFERENCES players ON DELETE SET NULL,
    png BLOB
);
-- The server's own tournaments have no owner.
CREATE TABLE tournaments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    code TEXT NOT NULL UNIQUE,
    owner_id INTEGER REFERENCES players ON DELETE CASCADE,
    invite_code TEXT UNIQUE,
    name TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    visibility TEXT NOT NULL DEFAULT 'open',
    generation_mode TEXT NOT NULL DEFAULT 'auto',
    period_kind TEXT NOT NULL DEFAULT 'weekly',
    active INTEGER NOT NULL DEFAULT 1,
    prize_image_id INTEGER REFERENCES prize_images,
    prize_name TEXT NOT NULL DEFAULT '',
    gen_number_set TEXT NOT NULL DEFAULT 'Z',
    gen_representation TEXT NOT NULL DEFAULT '10',
    gen_logic TEXT NOT NULL DEFAULT 'hex',
    gen_targeting_mode INTEGER NOT NULL DEFAULT 0,
    gen_min_source INTEGER,
    gen_max_source INTEGER,
    gen_min_target INTEGER,
    gen_max_target INTEGER,
    gen_level INTEGER NOT NULL DEFAULT 3,
    gen_task_count INTEGER NOT NULL DEFAULT 3
);
CREATE TABLE memberships (
    tournament_id INTEGER NOT NULL REFERENCES tournaments ON DELETE CASCADE,
    player_id INTEGER NOT NULL REFERENCES players ON DELETE CASCADE,
    subscribed INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (tournament_id, player_id)
);
CREATE INDEX memberships_by_player ON memberships (player_id);
CREATE TABLE competitions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    tournament_id INTEGER NOT NULL REFERENCES tournaments ON DELETE CASCADE,
    period_kind TEXT NOT NULL,
    period_key TEXT NOT NULL,
    title TEXT NOT NULL,
    level INTEGER NOT NULL,
    games_total INTEGER NOT NULL,
    starts_at INTEGER NOT NULL,
    ends_at INTEGER NOT NULL,
    UNIQUE (tournament_id, period_key)
);
CREATE TABLE tasks (
    competition_id INTEGER NOT NULL REFERENCES competitions ON DELETE CASCADE,
    seq INTEGER NOT NULL,
    task_json TEXT NOT NULL,
    PRIMARY KEY (competition_id, seq)
);
-- How far one player has come in one competition.
CREATE TABLE entries (
    competition_id INTEGER NOT NULL REFERENCES competitions ON DELETE CASCADE,
    player_id INTEGER NOT NULL REFERENCES players ON DELETE CASCADE,
    started_at INTEGER,
    solved INTEGER NOT NULL DEFAULT 0,
    cancelled INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (competition_id, player_id)
);
CREATE INDEX entries_by_player ON entries (player_id);
-- An award outlives its tournament, so it carries the names it was won under.
CREATE TABLE awards (
    player_id INTEGER NOT NULL REFERENCES players ON DELETE CASCADE,
    competition_id INTEGER NOT NULL,
    tournament_id INTEGER REFERENCES tournaments ON DELETE SET NULL,
    tournament_name TEXT NOT NULL,
    prize_name TEXT NOT NULL,
    prize_image_id INTEGER NOT NULL REFERENCES prize_images,
    granted_at INTEGER NOT NULL,
    PRIMARY KEY (player_id, competition_id)
);

-- The codes name the files in assets/Server/prizes.
INSERT INTO prize_images (code, name, rating) VALUES
    ('sun', 'Sun', 1), ('star', 'Star', 2), ('bronze', 'Bronze medal', 3), ('silver', 'Silver medal', 4),
    ('gold', 'Gold medal', 5), ('laurel', 'Laurel wreath', 6), ('sapphire', 'Sapphire', 7), ('ruby', 'Ruby', 8),
    ('cup', 'Cup', 9), ('crown', 'Crown', 10);
INSERT INTO tournaments (code, name, description, period_kind, prize_image_id, prize_name)
    SELECT 'daily', 'Vintaro Daily', 'Three new puzzles every day.', 'daily', id, 'Daily Sun'
    FROM prize_images WHERE code = 'sun';
)sql";

/// Each entry brings a file from the version of its place (counting from 1) to the next one.
inline constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE new_mailed_codes (
    account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
    purpose TEXT NOT NULL,
    code_hash TEXT NOT NULL UNIQUE,
    expires_at INTEGER NOT NULL
);
INSERT INTO new_mailed_codes SELECT account_id, purpose, code_hash, expires_at FROM mailed_codes;
DROP TABLE mailed_codes;
ALTER TABLE new_mailed_codes RENAME TO mailed_codes;
CREATE INDEX mailed_codes_by_account ON mailed_codes (account_id, purpose);
CREATE TABLE mail_sent (
    address_key TEXT NOT NULL,
    kind TEXT NOT NULL,
    sent_at INTEGER NOT NULL,
    PRIMARY KEY (address_key, kind)
) WITHOUT ROWID;
CREATE INDEX mail_sent_by_time ON mail_sent (sent_at);
)sql",
    // In parentheses, being two literals in one element.
    (R"sql(
ALTER TABLE accounts ADD COLUMN library_bytes INTEGER NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN seen_ops INTEGER NOT NULL DEFAULT 0;
UPDATE accounts SET library_bytes =
    coalesce((SELECT sum(length(CAST(node_id AS BLOB)) + length(CAST(name AS BLOB))
                         + coalesce(length(CAST(content AS BLOB)), 0))
              FROM sync_nodes WHERE account_id = accounts.id), 0)
    + coalesce((SELECT sum(length(CAST(key AS BLOB)) + length(CAST(value_json AS BLOB)))
                FROM sync_settings WHERE account_id = accounts.id), 0);
CREATE TABLE new_sync_seen_ops (
    seq INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
    op_id TEXT NOT NULL,
    UNIQUE (account_id, op_id)
);
INSERT INTO new_sync_seen_ops (account_id, op_id) SELECT account_id, op_id FROM sync_seen_ops;
DROP TABLE sync_seen_ops;
ALTER TABLE new_sync_seen_ops RENAME TO sync_seen_ops;
CREATE INDEX sync_seen_ops_by_account ON sync_seen_ops (account_id);
UPDATE accounts SET seen_ops = (SELECT count(*) FROM sync_seen_ops WHERE account_id = accounts.id);
)sql" VINTARO_LIBRARY_SIZE_TRIGGERS),
    VINTARO_KNOWN_DEVICES,
    VINTARO_SYNC_VERSIONS,
    ("ALTER TABLE accounts ADD COLUMN name_look TEXT;" VINTARO_NAME_LOOKS),
};

#undef VINTARO_LIBRARY_SIZE_TRIGGERS
#undef VINTARO_KNOWN_DEVICES
#undef VINTARO_SYNC_VERSIONS
#undef VINTARO_NAME_LOOKS

/// That of `kSchema`.
inline constexpr int kSchemaVersion = 1 + static_cast<int>(std::size(kMigrations));

}  // namespace vintaro::localserver
